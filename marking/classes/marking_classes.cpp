/*
 * Makes the marking and strip classes known to the persistent object factory, each under a
 * four-character tag and its element name. One table of rows in RegisterMarkingClasses does the
 * work, and a constant initialized from it runs that table at program start. The table can run
 * again, since each row is judged by what the factory holds afterwards.
 */
#include "marking/classes/marking_classes.h"

#include "foundation/persistence/object_factory.h"
#include "marking/collections/content_collection.h"
#include "marking/contents/clipped_content.h"
#include "marking/contents/content_array.h"
#include "marking/contents/empty_content.h"
#include "marking/contents/picture_content.h"
#include "marking/contents/text_content.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_carrier.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/pages/marking_marked_stencil.h"
#include "marking/pages/marking_page.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/label_strip.h"
#include "marking/strips/strip_block.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_stencil_location.h"
#include "marking/template/marking_template.h"
#include "marking/text/text_ref.h"

namespace {

// The parameter type takes only an array of five chars, that is four characters and the closing
// zero, so a tag literal of another length does not compile.
template <typename T> bool Register(const char (&tag)[5]) {
    // A row registered already counts as registered.
    RegisterPersistentClass<T>(tag, T::kElementName);
    // The factory must give back the row's tag for this type, and the row must also agree with the
    // class's own kClassTag; either mismatch makes the row false.
    return TDPtlObjectFactory::GetInstance()->GetClassTagOfType(typeid(T)) == MakeClassTag(tag) &&
           T::kClassTag == MakeClassTag(tag);
}

} // namespace

bool RegisterMarkingClasses() {
    bool all = true;
    // The operator &= evaluates its right side even when the result is already false, so a failed
    // row does not keep the later classes from being registered, as && would.
    all &= Register<TDMarkingSpace>("mspx");
    all &= Register<TDMarkingSpaceArray>("mspa");
    all &= Register<TDMarkingFrame>("mfrm");
    all &= Register<TDMarkingElement>("melx");
    all &= Register<TDMarkingElementArray>("mela");
    all &= Register<TDMarkingGroup>("mgpx");
    all &= Register<TDMarkingGroupArray>("mgpa");
    all &= Register<TDMarkingStencil>("mstx");
    all &= Register<TDMarkingStencilArray>("msta");
    all &= Register<TDMarkingStencilLocation>("mslx");
    all &= Register<TDMarkingStencilLocationArray>("msla");
    all &= Register<TDMarkingTemplate>("mtmp");
    all &= Register<TDVirtualFont>("vfnx");
    all &= Register<TDVirtualFontArray>("vfna");
    all &= Register<TDTextColor>("txcx");
    all &= Register<TDTextColorArray>("txca");
    all &= Register<TDTextRef>("txrf");
    all &= Register<TDContent>("cntx");
    all &= Register<TDContentArray>("cnta");
    all &= Register<TDEmptyContent>("empx");
    all &= Register<TDTextContent>("txtx");
    all &= Register<TDMetafileContent>("emfx");
    all &= Register<TDBitmapContent>("bmpx");
    all &= Register<TDMarkingPage>("mpgx");
    all &= Register<TDMarkingPageArray>("mpga");
    all &= Register<TDMarkingCarrierLocation>("mclx");
    all &= Register<TDMarkingCarrierLocationArray>("mcla");
    all &= Register<TDMarkingCarrier>("mcrx");
    all &= Register<TDMarkingCarrierArray>("mcra");
    all &= Register<TDMarking>("mark");
    all &= Register<TDMarkingMarkedStencil>("mmst");
    all &= Register<TDClippedContent>("clpc");
    all &= Register<TDContentCollection>("cntc");
    all &= Register<TDStripCell>("sclx");
    all &= Register<TDStripCellArray>("scla");
    all &= Register<TDStripRow>("srwx");
    all &= Register<TDStripRowArray>("srwa");
    all &= Register<TDStripBlock>("sblx");
    all &= Register<TDStripBlockArray>("sbla");
    all &= Register<TDContinuousStrip>("stcx");
    all &= Register<TDLabelStrip>("stlx");
    return all;
}

// The symbol the library's link options name, so that the static linker keeps this unit, and with
// it every class, in each program that links the library.
extern "C" {
// A const at namespace scope has internal linkage unless it is first declared extern; without this
// line the linker could not find the symbol by name.
extern const bool ptl_marking_classes_registered;
// The call runs during this unit's dynamic initialization. Its order against other units is not
// fixed, so their static initializers cannot count on these classes.
const bool ptl_marking_classes_registered = RegisterMarkingClasses();
}
