// The one place where a graph object is handed to the driver of its graph type, and where the
// legend asks for the samples that only the graph types know how to draw.
//
// The graph types are drawn by the drivers under axes/, plots/, charts/ and surfaces/. Until a
// type's driver is in place its graph draws nothing here; the page around it (the legend, the
// other objects) is drawn as usual.
#pragma once

#include "core/display/display_records.h"
#include "core/text/text_markup.h"
#include "renderer/renderer.h"

// Draws the graph's data area, axes and curves by its graph type. The legend is drawn after it
// by the caller.
void draw_graph_object(Renderer& renderer, const GraphPart& graph);

// The symbol of a legend line sample, at its middle (object units, plane z = 0).
void draw_legend_symbol(Renderer& renderer, const GraphPart& graph, const CurveRecord& curve,
                        Vec3 centre);

// The filled box of a legend fill sample (bar, column and pie graphs).
void draw_legend_fill_sample(Renderer& renderer, const GraphPart& graph, int curve,
                             const LegendSampleBox& box);
