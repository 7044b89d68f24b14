// Measures and transforms on the float ink of the ground-truth library.
// Angles are in degrees; boxes are minimum x, minimum y, maximum x, maximum y.
// Stroke indices outside the ink count as empty strokes.
#pragma once

#include "gt_ink.h"

bool gtSegmentsIntersect(GtFloatPoint a, GtFloatPoint b, GtFloatPoint c, GtFloatPoint d, float tolerance);
bool gtSegmentsCross(GtFloatPoint a, GtFloatPoint b, GtFloatPoint c, GtFloatPoint d);
// The foot of the perpendicular from p on a-b, when it falls on the segment.
bool gtProjectOnSegment(GtFloatPoint a, GtFloatPoint b, GtFloatPoint p, GtFloatPoint* foot);
float gtSegmentDistanceSquared(GtFloatPoint a, GtFloatPoint b, GtFloatPoint c, GtFloatPoint d);
void gtFloatPointsBounds(const GtFloatPoint* first, const GtFloatPoint* end, float box[4]);
float gtFloatInkStrokeDistance(const GtFloatInk* ink, uint32_t i, uint32_t j);
// Arc length from the first point to the point at the fractional index f
// (f is held within the stroke).
float gtFloatInkStrokeLength(const GtFloatInk* ink, uint32_t i, float f);
void gtFloatInkStrokeCentroid(const GtFloatInk* ink, uint32_t i, float* x, float* y);
// Mean point of a stroke, or of strokes i to j - 1; returns the mean x. An
// empty run gives (0, 0).
float gtFloatInkStrokeMean(const GtFloatInk* ink, uint32_t i, GtFloatPoint* mean);
float gtFloatInkStrokesMean(const GtFloatInk* ink, uint32_t i, uint32_t j, GtFloatPoint* mean);
bool gtFloatInkRotatedCopy(GtContext* context, const GtFloatInk* source, float angle, GtFloatInk* target);
bool gtFloatInkRotate(GtFloatInk* ink, float angle);

double gtSqrt(double v);
double gtHypot(double x, double y);
double gtCos(double v);
