// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// frame_recorder: records every frame a wlroots compositor shows in a region
// of its first output, for the frames benchmark. Each capture is asked for as
// soon as the last one is in, so the compositor renders every refresh; for
// each it keeps the compositor's timestamp, a hash of the region's pixels
// (repeated frames) and the column sums of the rows the strip is in.
//
// usage: frame_recorder X Y WIDTH HEIGHT STRIP_TOP STRIP_ROWS SECONDS OUT
// OUT: "TKFR", then uint32 width, and per frame uint64 ns, uint64 hash and
// width uint32 column sums of luminance.
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "wlr-screencopy-unstable-v1-client-protocol.h"

// Chains screen captures through Wayland callbacks and writes one record for each to the output
// file. main() binds the globals and starts the first capture; the compositor then answers with a
// buffer description, on which the copy is requested, and later with ready, on which the pixels
// are summed up, written and the next capture is requested. One shared-memory buffer serves every
// frame, which works because a new capture starts only after the last one has been read. The
// callbacks share their state through these file-level variables, and end the loop in main() by
// setting done or failed.
static struct wl_shm *shm;
static struct wl_output *output;
static struct zwlr_screencopy_manager_v1 *manager;

static struct {
    struct wl_buffer *buffer;
    uint8_t *data;
    uint32_t width, height, stride, format;
} shot;

static int x0, y0_, width, height, strip_top, strip_rows;
static double seconds;
static FILE *out;
static uint32_t *columns;
static int done, failed;
static uint64_t first_ns, frames;

static void on_global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                      uint32_t version)
{
    (void)data;
    (void)version;
    // All are bound at version 1: there a frame announces a single buffer and the copy may follow
    // at once, and the listener below has handlers for that version's events only.
    if (!strcmp(interface, wl_shm_interface.name))
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (!strcmp(interface, wl_output_interface.name) && !output)
        output = wl_registry_bind(registry, name, &wl_output_interface, 1);
    else if (!strcmp(interface, zwlr_screencopy_manager_v1_interface.name))
        manager = wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1);
}

// Does nothing, but the slot must be filled: libwayland aborts on an event whose handler is null.
static void on_global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {.global = on_global, .global_remove = on_global_remove};

static void on_buffer(void *data, struct zwlr_screencopy_frame_v1 *frame, uint32_t format, uint32_t w, uint32_t h,
                      uint32_t stride)
{
    (void)data;
    // The region is asked for in the output's logical coordinates, so a scale of 2 turns a width
    // of 400 into 800 pixels. The columns array and the file's header are sized by the width asked
    // for, so no other width may pass.
    if (w != (uint32_t)width) {
        fprintf(stderr, "frame_recorder: the output is scaled; the region came %u px wide\n", w);
        exit(1);
    }
    // Made at the first frame only and kept for the rest of the run.
    if (!shot.buffer) {
        const size_t size = (size_t)stride * h;
        const int fd = memfd_create("frame_recorder", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, (off_t)size) < 0) {
            perror("frame_recorder: memfd");
            exit(1);
        }
        shot.data = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        struct wl_shm_pool *pool = wl_shm_create_pool(shm, fd, (int32_t)size);
        shot.buffer = wl_shm_pool_create_buffer(pool, 0, (int32_t)w, (int32_t)h, (int32_t)stride, format);
        // The buffer keeps the pool's memory alive, and the mapping outlasts its descriptor, so
        // both can go here.
        wl_shm_pool_destroy(pool);
        close(fd);
        shot.width = w;
        shot.height = h;
        shot.stride = stride;
        shot.format = format;
    }
    zwlr_screencopy_frame_v1_copy(frame, shot.buffer);
}

static void on_flags(void *data, struct zwlr_screencopy_frame_v1 *frame, uint32_t flags)
{
    (void)data;
    (void)frame;
    (void)flags;
}

// Declared early because on_ready() and capture() lead to each other. capture() only sends
// requests, so the chain does not deepen the stack.
static void capture(void);

static void on_ready(void *data, struct zwlr_screencopy_frame_v1 *frame, uint32_t sec_hi, uint32_t sec_lo,
                     uint32_t nsec)
{
    (void)data;
    // The seconds come as two 32-bit halves; they are widened before the shift and the
    // multiplication, which would overflow 32 bits.
    const uint64_t ns = ((((uint64_t)sec_hi << 32) | sec_lo) * 1000000000ull) + nsec;
    // FNV-1a over the strip's rows: identical frames hash alike.
    uint64_t hash = 1469598103934665603ull;
    memset(columns, 0, sizeof(uint32_t) * shot.width);
    // Strip rows count from the top of the region and are cut at its lower edge: top 30 with 40
    // rows in a region 60 high ends at row 60, not 70.
    const uint32_t last = (uint32_t)(strip_top + strip_rows) < shot.height ? (uint32_t)(strip_top + strip_rows) : shot.height;
    for (uint32_t y = (uint32_t)strip_top; y < last; ++y) {
        const uint8_t *row = shot.data + (size_t)y * shot.stride;
        for (uint32_t x = 0; x < shot.width; ++x) {
            const uint8_t *p = row + 4 * x;  // xRGB / ARGB little-endian: B, G, R, x
            // Green counts double, so a white pixel adds 255 + 510 + 255 = 1020. The fourth byte
            // carries no colour and stays out of both sum and hash.
            columns[x] += (uint32_t)p[0] + 2u * p[1] + p[2];
            hash = (hash ^ p[0]) * 1099511628211ull;
            hash = (hash ^ p[1]) * 1099511628211ull;
            hash = (hash ^ p[2]) * 1099511628211ull;
        }
    }
    fwrite(&ns, sizeof ns, 1, out);
    fwrite(&hash, sizeof hash, 1, out);
    fwrite(columns, sizeof(uint32_t), shot.width, out);
    zwlr_screencopy_frame_v1_destroy(frame);
    // The first frame sets the zero of the recording's length, so the time before it does not
    // count; with SECONDS at 10, the last frame is the first one stamped 10 s or more after it.
    if (!frames++)
        first_ns = ns;
    if ((double)(ns - first_ns) / 1e9 >= seconds)
        done = 1;
    else
        capture();
}

static void on_failed(void *data, struct zwlr_screencopy_frame_v1 *frame)
{
    (void)data;
    zwlr_screencopy_frame_v1_destroy(frame);
    failed = 1;
}

static const struct zwlr_screencopy_frame_v1_listener frame_listener = {
    .buffer = on_buffer, .flags = on_flags, .ready = on_ready, .failed = on_failed};

static void capture(void)
{
    // The 0 leaves the mouse pointer out of the picture.
    struct zwlr_screencopy_frame_v1 *frame =
        zwlr_screencopy_manager_v1_capture_output_region(manager, 0, output, x0, y0_, width, height);
    zwlr_screencopy_frame_v1_add_listener(frame, &frame_listener, NULL);
}

int main(int argc, char **argv)
{
    if (argc != 9) {
        fprintf(stderr, "usage: frame_recorder X Y WIDTH HEIGHT STRIP_TOP STRIP_ROWS SECONDS OUT\n");
        return 2;
    }
    x0 = atoi(argv[1]);
    y0_ = atoi(argv[2]);
    width = atoi(argv[3]);
    height = atoi(argv[4]);
    strip_top = atoi(argv[5]);
    strip_rows = atoi(argv[6]);
    seconds = atof(argv[7]);
    out = fopen(argv[8], "wb");
    struct wl_display *display = wl_display_connect(NULL);
    if (!display || !out) {
        fprintf(stderr, "frame_recorder: no Wayland display or no output file\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    // Waits until the compositor has announced its globals; before that, the three pointers
    // checked next would still be null.
    wl_display_roundtrip(display);
    if (!shm || !output || !manager) {
        fprintf(stderr, "frame_recorder: the compositor offers no screencopy\n");
        return 1;
    }
    const uint32_t w = (uint32_t)width;
    columns = calloc(w, sizeof(uint32_t));
    fwrite("TKFR", 1, 4, out);
    // Written once, in the machine's byte order. It fixes the size of each record: 8 + 8 + 4 *
    // width bytes, 1616 for a width of 400.
    fwrite(&w, sizeof w, 1, out);
    capture();
    // Dispatching also sends the requests the callbacks have queued, so the loop needs no flush of
    // its own.
    while (!done && !failed && wl_display_dispatch(display) != -1) {
    }
    fclose(out);
    if (failed) {
        fprintf(stderr, "frame_recorder: a capture failed\n");
        return 1;
    }
    return 0;
}
