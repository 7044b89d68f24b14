/*
 * Reaches the cairo drawing under a device context and, from it, the pixel surface; imageSurfaceOf
 * accepts null, so cairoOf's result can be passed straight in.
 */
#include "app/gui/cairo_target.h"

#include <wx/dc.h>
#include <wx/graphics.h>

namespace quillane {

cairo_t* cairoOf(const wxDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // The native context is a cairo_t only under the cairo renderer, so the renderer is checked
    // before the cast.
    if (gc && gc->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer())
        return static_cast<cairo_t*>(gc->GetNativeContext());
    return nullptr;
}

cairo_surface_t* imageSurfaceOf(cairo_t* cr)
{
    if (!cr)
        return nullptr;
    cairo_surface_t* surface = cairo_get_target(cr);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    return format == CAIRO_FORMAT_RGB24 || format == CAIRO_FORMAT_ARGB32 ? surface : nullptr;
}

} // namespace quillane
