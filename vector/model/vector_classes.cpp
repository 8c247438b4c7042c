/*
 * Fills the object factory with the vector library's persistent classes, each under a
 * four-character tag. A namespace-scope constant calls the registration during static
 * initialization, and each class is checked by asking the factory for its tag afterwards.
 */
#include "vector/model/vector_classes.h"

#include "foundation/persistence/object_factory.h"
#include "vector/fonts/vec_font.h"
#include "vector/geometry/output_device.h"
#include "vector/model/vec_clip_data.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_group.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_bezier_curve.h"
#include "vector/shapes/vec_bspline.h"
#include "vector/shapes/vec_ellipse.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_polycurve.h"
#include "vector/shapes/vec_polycurve_area.h"
#include "vector/shapes/vec_polygon.h"
#include "vector/shapes/vec_polygon_area.h"
#include "vector/texts/vec_frame_text.h"
#include "vector/texts/vec_text.h"

namespace {

// The array parameter accepts only literals of four characters plus the terminator, so a tag of
// another length does not compile.
template <typename T> bool Register(const char (&tag)[5]) {
    // A row registered already counts as registered.
    const char* element = nullptr;
    // A class without kElementName is registered with a null element name.
    if constexpr (requires { T::kElementName; })
        element = T::kElementName;
    RegisterPersistentClass<T>(tag, element);
    return TDPtlObjectFactory::GetInstance()->GetClassTagOfType(typeid(T)) == MakeClassTag(tag);
}

} // namespace

bool RegisterVectorClasses() {
    // The &= operator does not short-circuit, so one failed class makes the result false but the
    // later ones are still registered.
    bool all = true;
    all &= Register<TDVecLine>("line");
    all &= Register<TDVecPolygon>("plyg");
    all &= Register<TDVecEllipse>("elip");
    all &= Register<TDVecPolygonArea>("plga");
    all &= Register<TDVecBSpline>("bspl");
    all &= Register<TDVecBezierCurve>("bezr");
    all &= Register<TDVecGroup>("grup");
    all &= Register<TDVecPolyCurve>("plyc");
    all &= Register<TDVecPolyCurveArea>("plca");
    all &= Register<TDVecModel>("modl");
    all &= Register<TDVecDocument>("docu");
    all &= Register<TDVecClipData>("vclp");
    all &= Register<TDDevice>("devi");
    all &= Register<TDVecFont>("vfnt");
    all &= Register<TDVecCharacter>("vchr");
    all &= Register<TDVecGlyph>("vgly");
    all &= Register<TDVecText>("vtxt");
    all &= Register<TDVecFrameText>("ftxt");
    return all;
}

// The symbol the library's link options name, so that the static linker keeps this unit, and with
// it every class, in each program that links the library.
extern "C" {
// A namespace-scope const has internal linkage by default; this extern declaration makes the
// symbol visible to the linker.
extern const bool ptl_vector_classes_registered;
const bool ptl_vector_classes_registered = RegisterVectorClasses();
}
