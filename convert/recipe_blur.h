// The recipe's blur: a one-dimensional Gaussian across the rows, then the same down the columns.
#pragma once

#include <Magick++.h>

namespace vellumark {

// Does what the library's BlurImage does with `radius` and `sigma`, and gives the same pixels,
// class and type, byte for byte: the library's own pair of kernels ("blur:RxS;blur:RxS+90") is
// convolved over the picture as its morphology code convolves it, each product and sum rounded
// on its own in the same order, the edges repeated beyond the border, and the first pass rounded
// to 16-bit samples before the second reads it. The picture becomes DirectClass, as the
// library's result (a clone of it) does.
//
// The library walks its second pass column by column through its pixel cache and writes into a
// fresh copy of the picture, which took 10 to 20 ms for a picture the recipe's size. This makes
// both passes in one sweep down the picture, in place, keeping only the few first-pass rows that
// the second pass still needs. Pictures it does not cover
// (with transparency, CMYK, another edge rule, settings that change the convolution, a progress
// monitor to report to, or a library built with another pixel depth) go to the library's blur.
// Library errors leave as Magick exceptions. Says which did the work.
enum class Blurrer { kOwn, kLibrary };
Blurrer Blur(Magick::Image& image, double radius, double sigma);

// The library's own blur; the reference Blur matches.
void BlurWithLibrary(Magick::Image& image, double radius, double sigma);

}  // namespace vellumark
