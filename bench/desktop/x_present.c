// SPDX-License-Identifier: GPL-3.0-or-later
// Ways of showing a 640x480 picture at twice its size in a full-screen X
// window, as a dissolve step changes it (every other picture row, at a
// given rate), to weigh what each costs the client and the X server
// (bench/x_present.sh counts both):
//   put         the 1280x960 picture, widened, one shared-memory put a step
//               (what the window does through Qt today)
//   putclip     the same put, clipped to the device rows that changed
//   render      a 640x480 shared-memory pixmap, scaled 2x by RENDER with
//               the nearest filter, the whole picture each step
//   renderclip  the same, clipped to the rows that changed
//
//   x_present MODE [STEPS_PER_SECOND] [SECONDS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

enum { kWidth = 640, kHeight = 480, kScale = 2, kLeft = 320, kTop = 60 };

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

static uint32_t Pixel(const uint8_t* s) { return 0xFF000000u | s[0] | s[1] << 8 | s[2] << 16; }

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "put";
  const int rate = argc > 2 ? atoi(argv[2]) : 40;
  const double seconds = argc > 3 ? atof(argv[3]) : 8;
  const int wide = strncmp(mode, "put", 3) == 0, clip = strstr(mode, "clip") != NULL;
  if (!wide && strncmp(mode, "render", 6) != 0) {
    fprintf(stderr, "unknown mode %s\n", mode);
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d || !XShmQueryExtension(d)) {
    fprintf(stderr, "no display with shared memory\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  Visual* visual = DefaultVisual(d, screen);
  Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 1920, 1080, 0, 0, 0);
  XMapWindow(d, w);
  XSync(d, False);
  GC gc = XCreateGC(d, w, 0, NULL);

  uint8_t* picture = malloc(kWidth * kHeight * 3);
  srand(3);
  for (int i = 0; i < kWidth * kHeight * 3; ++i) picture[i] = (uint8_t)rand();

  const int bw = wide ? kWidth * kScale : kWidth, bh = wide ? kHeight * kScale : kHeight;
  XShmSegmentInfo shm;
  XImage* image = XShmCreateImage(d, visual, 24, ZPixmap, NULL, &shm, bw, bh);
  shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * bh, IPC_CREAT | 0600);
  shm.shmaddr = image->data = shmat(shm.shmid, NULL, 0);
  shm.readOnly = False;
  XShmAttach(d, &shm);
  XSync(d, False);
  shmctl(shm.shmid, IPC_RMID, NULL);
  uint32_t* pixels = (uint32_t*)shm.shmaddr;
  const int stride = image->bytes_per_line / 4;

  Picture source = 0, target = 0;
  if (!wide) {
    Pixmap pixmap = XShmCreatePixmap(d, w, shm.shmaddr, &shm, bw, bh, 24);
    XRenderPictFormat* format = XRenderFindVisualFormat(d, visual);
    source = XRenderCreatePicture(d, pixmap, format, 0, NULL);
    target = XRenderCreatePicture(d, w, format, 0, NULL);
    XTransform half = {{{XDoubleToFixed(1.0 / kScale), 0, 0},
                        {0, XDoubleToFixed(1.0 / kScale), 0},
                        {0, 0, XDoubleToFixed(1)}}};
    XRenderSetPictureTransform(d, source, &half);
    XRenderSetPictureFilter(d, source, "nearest", NULL, 0);
  }

  XRectangle rows[kHeight];
  const double t0 = Now();
  int steps = 0;
  while (Now() - t0 < seconds) {
    // The step's rows widened into the buffer, as the window does.
    int n = 0;
    for (int y = steps & 1; y < kHeight; y += 2) {
      const uint8_t* s = picture + (size_t)y * kWidth * 3;
      if (wide) {
        uint32_t* d0 = pixels + (size_t)kScale * y * stride;
        uint32_t* d1 = d0 + stride;
        for (int x = 0; x < kWidth; ++x) d0[2 * x] = d0[2 * x + 1] = d1[2 * x] = d1[2 * x + 1] = Pixel(s + 3 * x);
      } else {
        uint32_t* d0 = pixels + (size_t)y * stride;
        for (int x = 0; x < kWidth; ++x) d0[x] = Pixel(s + 3 * x);
      }
      rows[n++] = (XRectangle){kLeft, (short)(kTop + kScale * y), kWidth * kScale, kScale};
    }
    if (wide) {
      if (clip) XSetClipRectangles(d, gc, 0, 0, rows, n, YXBanded);
      XShmPutImage(d, w, gc, image, 0, 0, kLeft, kTop, bw, bh, False);
    } else {
      if (clip) XRenderSetPictureClipRectangles(d, target, 0, 0, rows, n);
      XRenderComposite(d, PictOpSrc, source, None, target, 0, 0, 0, 0, kLeft, kTop, kWidth * kScale,
                       kHeight * kScale);
    }
    // The buffer is written again only once the server has read it.
    XSync(d, False);
    ++steps;
    const double left = t0 + steps / (double)rate - Now();
    if (left > 0) usleep((useconds_t)(left * 1e6));
  }
  fprintf(stderr, "%s: %d steps in %.2f s\n", mode, steps, Now() - t0);
  XCloseDisplay(d);
  return 0;
}
