// No graph type has its driver yet: a graph draws nothing of its own, and its legend samples
// show only their lines.
#include "renderer/graph_drivers.h"

void draw_graph_object(Renderer&, const GraphPart&) {}

void draw_legend_symbol(Renderer&, const GraphPart&, const CurveRecord&, Vec3) {}

void draw_legend_fill_sample(Renderer&, const GraphPart&, int, const LegendSampleBox&) {}
