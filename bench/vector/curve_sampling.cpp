// Curves as a file can hold them: reading a B-spline of 400 control points whose degree is 399 at
// the highest resolution, and drawing a Bezier curve of 1,000 control points at the highest
// resolution (drawing computes the curve each time).

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "mapping_engine.h"
#include "vector/shapes/vec_bezier_curve.h"
#include "vector/shapes/vec_bspline.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// The points run to the right in steps of 100 while y switches between 0 and 100, so i = 3 gives
// (300, 100). No two neighbours coincide, and the curve turns at each inner point.
template <typename Curve> void AddZigzag(Curve& curve, int count) {
    for (int i = 0; i < count; ++i)
        curve.AddControlPoint(TDMatPoint(100.0 * i, i % 2 == 0 ? 0.0 : 100.0));
}

// Degree 399 is one less than the 400 control points, the highest a B-spline of that many points
// can have.
std::vector<uint8_t> SplineRecord() {
    TDVecBSpline spline;
    AddZigzag(spline, 400);
    spline.SetDegree(399);
    spline.SetResolution(TDVecBSpline::kMaxResolution);
    TDBinaryBufferWriter writer(kCurrentFormatVersion);
    writer.WriteTaggedObject(&spline);
    // The bytes are copied out because the writer, whose buffer GetData points to, is gone when
    // the function returns.
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetSize());
}

void BM_ReadHighDegreeBSpline(benchmark::State& state) {
    std::vector<uint8_t> bytes = SplineRecord();
    for (auto _ : state) {
        TDDataReaderContext context(kCurrentFormatVersion);
        // A new stream in each pass makes the read begin at the first byte again.
        ByteStream* stream = ByteStreamCreate(bytes.data(), int(bytes.size()));
        {
            // The inner block destroys the object and the reader before ByteStreamFree, as the
            // reader was given the stream.
            TDBinaryReader reader(TDPtlObjectFactory::GetInstance(), stream, &context);
            std::unique_ptr<TDAbstractReadable> back(reader.ReadTaggedObject());
            benchmark::DoNotOptimize(back.get());
        }
        ByteStreamFree(&stream);
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadHighDegreeBSpline)->Unit(benchmark::kMillisecond);

void BM_DrawBezierOf1000Points(benchmark::State& state) {
    TDVecBezierCurve curve;
    AddZigzag(curve, 1000);
    curve.SetResolution(TDVecBezierCurve::kMaxResolution);
    MappingEngine engine(10.0);
    for (auto _ : state)
        curve.Draw(&engine, false);
    // Taken after the loop, so the count adds nothing to the measured time.
    state.counters["points"] = curve.GetCurvePoints().GetCount();
}
BENCHMARK(BM_DrawBezierOf1000Points)->Unit(benchmark::kMillisecond);

} // namespace
