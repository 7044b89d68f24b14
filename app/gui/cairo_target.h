// The cairo drawing behind a device context, where the toolkit draws through
// cairo, and its pixels when it draws into an image surface.
#pragma once

#include <cairo.h>

class wxDC;

namespace quillane {

// The context's cairo drawing, or null.
cairo_t* cairoOf(const wxDC& dc);

// The drawing's target when it is an image surface of four-byte pixels
// (RGB24 or ARGB32), else null.
cairo_surface_t* imageSurfaceOf(cairo_t* cr);

} // namespace quillane
