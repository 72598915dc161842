// The emulated camera's nodes as the kernel's V4L2 layer presents a UVC webcam: /dev/video0
// films, /dev/video1 is the camera's metadata node (as uvcvideo makes one). interpose.cpp hands
// every call on these paths and descriptors here. Each open gets a real descriptor (an eventfd
// that counts the finished buffers), so that poll and select wait on it as on a device; buffers
// live in a memfd that mmap maps. Errors are returned as -errno.
#pragma once

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace fake_webcam {

// 0 or 1 for the emulated nodes' paths, else -1.
int NodeNumber(const char* path);
// False while the camera is unplugged.
bool NodePresent(int number);
// What stat says of a node: a character device of major 81.
void FillNodeStat(int number, struct stat* out);

// The text of a node's /sys/dev/char/81:N/uevent, where tools look up what a node is; null
// for other paths and for a missing node.
const char* UeventText(const char* path);

bool IsCameraDescriptor(int fd);
// The node number behind an open descriptor, or -1.
int NodeOfDescriptor(int fd);
int OpenNode(int number, int flags);
int CloseDescriptor(int fd);
// An ioctl's result: 0 or -errno.
int Ioctl(int fd, unsigned long request, void* arg);
// mmap of a buffer; MAP_FAILED with *error set when there is no buffer at `offset`.
void* MapBuffer(void* address, size_t length, int protection, int flags, int fd, off_t offset,
                int* error);
// Events poll reports at once for a descriptor, without waiting: an unplugged camera's error
// and hang-up, or an error for a descriptor that is not streaming. 0 when poll should wait.
short ImmediatePollEvents(int fd);

}  // namespace fake_webcam
