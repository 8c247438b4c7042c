#pragma once

// A plot job in memory for the engine tests: writer, engine and transforms over a memory sink,
// the HP-GL start string already written and the identity transforms set up.

#include "penwork/geometry/coordinate_transforms.h"
#include "penwork/geometry/hpgl_writer.h"
#include "penwork/geometry/plot_geometry.h"
#include "penwork/ports/output_channel.h"

#include "hpgl_trace.h"

#include <string>

struct PlotRig {
    penwork::MemorySink sink;
    penwork::OutputChannel channel{&sink};
    penwork::HpglWriter writer{channel};
    penwork::TransformSet records;
    penwork::PlotEngine engine{writer, records};
    size_t mark = 0;

    explicit PlotRig(int machineKind = 0) {
        writer.StartHpgl(machineKind);
        Setup({}, {}, {});
        channel.Flush();
        mark = sink.bytes.size();
    }
    void Setup(const penwork::CoordinateRecord& c, const penwork::TextAttributes& t,
               const penwork::LineTypeRecord& l) {
        penwork::SetupTransforms(records, engine, c, t, l, {});
    }
    // Bytes written since construction or the last call.
    std::string Take() {
        channel.Flush();
        std::string s = sink.bytes.substr(mark);
        mark = sink.bytes.size();
        return s;
    }
    static penwork::PlotPoint Mm(double x, double y) {
        return {static_cast<int32_t>(x * 25600), static_cast<int32_t>(y * 25600)};
    }
};
