// Colour by value: a curve's colour levels split the value axis into bands, each drawn in its
// own colour. Values below the first level, and curves without levels, take the curve's primary
// colour.
#pragma once

#include "core/data/curve_data.h"
#include "core/draw/drawing.h"

// The band of v: the largest i with level[i] <= v, scanning from the first level and stopping
// at the first that is greater; -1 for an empty table or v below the first level.
int colour_band(const ColourLevelTable& levels, double v);

// The display colour of band b: its level's colour, else `primary_colour`.
int band_colour(const ColourLevelTable& levels, int band, int primary_colour);

// The colour of v for the current curve.
int colour_for_value(const CurveData& curve, double v);

// A page segment whose ends carry values va and vb, stroked piece by piece in the colours of the
// bands it crosses; the pieces meet on the level crossings.
void draw_value_banded_segment(Drawing& drawing, const CurveData& curve, double va, PagePoint a,
                               double vb, PagePoint b);

// A page triangle with a value at each corner, filled band by band (one polygon a band, no
// outline). The order of the corners does not matter.
void fill_value_banded_triangle(Drawing& drawing, const CurveData& curve, double w0, PagePoint p0,
                                double w1, PagePoint p1, double w2, PagePoint p2);
