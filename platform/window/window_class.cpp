#include "platform/window/window_class.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>
#include <strings.h>

#include "platform/window/messages.h"
#include "platform/window/user.h"
#include "platform/window/window_tree.h"

namespace platform::window {
namespace {

struct CaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

// The registered classes, by name; never destroyed, like the window tree.
struct ClassRegistry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const WindowClass>, CaseInsensitiveLess> by_name;
  ATOM next_atom = 0xC000;
};

ClassRegistry& Registry() {
  static ClassRegistry* registry = new ClassRegistry;
  return *registry;
}

// Registrars handed in by the layers above. `started` counts those begun, `finished` those
// done. A registrar runs outside `mutex` (it registers through RegisterClassExA, which takes
// the registry's lock) but inside `running`, so that a lookup on another thread waits for the
// classes instead of missing them; `running` is recursive because a registrar may look a class
// up itself.
struct Registrars {
  std::mutex mutex;
  std::recursive_mutex running;
  std::vector<ClassRegistrar> all;
  std::size_t started = 0;
  std::size_t finished = 0;
};

Registrars& PendingRegistrars() {
  static Registrars* registrars = new Registrars;
  return *registrars;
}

bool AllFinished(Registrars& registrars) {
  std::lock_guard lock(registrars.mutex);
  return registrars.finished == registrars.all.size();
}

void RunNewRegistrars() {
  Registrars& registrars = PendingRegistrars();
  if (AllFinished(registrars)) return;
  std::lock_guard running(registrars.running);
  for (;;) {
    ClassRegistrar next;
    {
      std::lock_guard lock(registrars.mutex);
      if (registrars.started == registrars.all.size()) return;
      next = registrars.all[registrars.started++];
    }
    next();
    std::lock_guard lock(registrars.mutex);
    ++registrars.finished;
  }
}

}  // namespace

void AddClassRegistrar(ClassRegistrar registrar) {
  if (!registrar) return;
  Registrars& registrars = PendingRegistrars();
  std::lock_guard lock(registrars.mutex);
  if (std::find(registrars.all.begin(), registrars.all.end(), registrar) == registrars.all.end()) {
    registrars.all.push_back(registrar);
  }
}

std::shared_ptr<const WindowClass> FindClass(LPCSTR name_or_atom) {
  if (!name_or_atom) return nullptr;
  RunNewRegistrars();
  ClassRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  if (IS_INTRESOURCE(name_or_atom)) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name_or_atom));
    for (auto& [name, cls] : registry.by_name) {
      if (cls->atom == atom) return cls;
    }
    return nullptr;
  }
  auto it = registry.by_name.find(name_or_atom);
  return it == registry.by_name.end() ? nullptr : it->second;
}

}  // namespace platform::window

using platform::window::WindowClass;

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName ||
      !wc->lpfnWndProc || wc->cbWndExtra < 0 || wc->cbClsExtra < 0) {
    return 0;
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc->lpszClassName;
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->class_extra = wc->cbClsExtra;
  cls->window_extra = wc->cbWndExtra;
  cls->instance = wc->hInstance;
  cls->icon = wc->hIcon;
  cls->cursor = wc->hCursor;
  cls->background = wc->hbrBackground;
  cls->small_icon = wc->hIconSm;

  auto& registry = platform::window::Registry();
  std::lock_guard lock(registry.mutex);
  if (registry.by_name.count(cls->name)) return 0;
  cls->atom = registry.next_atom++;
  const ATOM atom = cls->atom;
  registry.by_name.emplace(cls->name, std::move(cls));
  return atom;
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) return 0;
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof(ex);
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassExA(&ex);
}

BOOL UnregisterClassA(LPCSTR class_name, HINSTANCE) {
  auto cls = platform::window::FindClass(class_name);
  if (!cls) return FALSE;
  // The platform refuses while windows of the class exist; so do we.
  {
    auto& tree = platform::window::Tree();
    std::lock_guard lock(tree.mutex);
    for (auto* window : tree.AllWindows()) {
      if (window->window_class == cls) return FALSE;
    }
  }
  auto& registry = platform::window::Registry();
  std::lock_guard lock(registry.mutex);
  registry.by_name.erase(cls->name);
  return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR class_name, WNDCLASSEXA* out) {
  auto cls = platform::window::FindClass(class_name);
  if (!cls || !out) return FALSE;
  out->cbSize = sizeof(*out);
  out->style = cls->style;
  out->lpfnWndProc = cls->proc;
  out->cbClsExtra = cls->class_extra;
  out->cbWndExtra = cls->window_extra;
  out->hInstance = cls->instance;
  out->hIcon = cls->icon;
  out->hCursor = cls->cursor;
  out->hbrBackground = cls->background;
  out->lpszMenuName = nullptr;
  out->lpszClassName = class_name;
  out->hIconSm = cls->small_icon;
  return TRUE;
}
