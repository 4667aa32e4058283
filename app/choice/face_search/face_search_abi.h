// The face search's plain C interface. OpenCV and the libraries it pulls in
// cost several MiB once loaded, and only a photo the user offers needs them, so
// the search lives in a module of its own (libpelto-face-search.so) that the
// program opens on the first photo. Plain C keeps the boundary free of C++
// types: nothing of the program's is linked into the module.
#ifndef PELTO_FACE_SEARCH_ABI_H
#define PELTO_FACE_SEARCH_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Raised whenever the functions below change.
#define PELTO_FACE_SEARCH_ABI 3

typedef struct pelto_face_search pelto_face_search;

typedef struct pelto_face_box {
    int x, y, width, height;
} pelto_face_box;

// Called once per face found, with the box in the pixels of the image searched
// (the padded photo, scaled by scales[scale]) and that image's size, and which
// of the scales and cascades found it. A face found in the mirrored image comes
// mirrored back.
typedef void (*pelto_face_found)(void* context, pelto_face_box box, int searchedWidth, int searchedHeight, int scale,
                                 int cascade);

// The ABI version the module was built with.
int pelto_face_search_abi(void);

// Loads the cascade files. Returns null and writes a message into `error`
// (always terminated) when one cannot be read.
pelto_face_search* pelto_face_search_open(const char* const* cascadeFiles, int count, char* error,
                                          size_t errorSize);
void pelto_face_search_close(pelto_face_search* search);

// Searches a premultiplied BGRA photo, gray and equalized, padded by `border`
// on every side with its edge pixels, and its mirror image, at each scale with
// every cascade: windows grow by `step` from `minSide` pixels of the photo
// (scaled with it). Returns 0, or -1 with a message in `error` when the search
// itself failed.
int pelto_face_search_find(pelto_face_search* search, const uint8_t* bgra, int width, int height, int border,
                           const double* scales, int scaleCount, double step, int minSide, int minNeighbors,
                           pelto_face_found found, void* context, char* error, size_t errorSize);

// Lifts the subject inside `body` from the background (GrabCut, `iterations`
// rounds) into `mask`: maskWidth x maskHeight floats, row by row, 1 for the
// subject and 0 for the rest. The photo is scaled to the mask's size first, and
// `body` is in the mask's pixels. Returns 0, or -1 when the lift cannot work
// with the box.
int pelto_face_search_lift(const uint8_t* bgra, int width, int height, pelto_face_box body, int iterations,
                           int maskWidth, int maskHeight, float* mask);

#ifdef __cplusplus
}
#endif

#endif
