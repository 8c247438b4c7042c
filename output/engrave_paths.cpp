/*
 * Fills an engraving path from a marking or from a vector drawing. The marking builder walks the
 * pages of the chosen range, converts element rectangles to steps and appends text strokes and
 * borders; texts go through EngraveTextContent, which picks the vector font or the outline route,
 * and share one font cache for the whole build. The drawing builder instead sets up one engine on
 * the path and lets the objects draw on it. Mirroring comes last and covers every point in the
 * path, so points still there from before the build are flipped too.
 */
#include "output/engrave_paths.h"

#include "marking/contents/content.h"
#include "marking/contents/text_content.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_carrier.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_stencil_location.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"
#include "output/content_rect.h"
#include "output/engrave_engine.h"
#include "output/marking_page_walk.h"
#include "output/outline_text.h"
#include "output/vector_font_text.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/texts/vec_text.h"

#include <algorithm>

bool EngraveVectorFontText(const EngraveContext* context, TDEngraveFontCache* cache,
                           const TDMarking* marking, const EngraveOptions* options,
                           const TDContent* content, const RECT* clip, const TDRect* layout,
                           TDEngravePath* path) {
    if (!context || !cache || !marking || !options || !content || !clip || !layout || !path)
        return false;
    // EngraveScale lists both lengths before both steps, unlike the context, so the values are
    // reordered here.
    EngraveScale scale{context->LengthX, context->LengthY, context->StepsX, context->StepsY};
    TDGraphicEngineEngrave engine(scale, path);
    const TDRect clipRect(clip->left, clip->top, rect_detail::Sub(clip->right, clip->left),
                          rect_detail::Sub(clip->bottom, clip->top));
    engine.SetClipRect(&clipRect);

    TDVecText text;
    if (!LayOutVectorFontText(marking->GetTextRef(), *content, *layout, 1, 1.0, text))
        return false;
    text.Draw(&engine, false);
    return true;
}

bool EngraveTextContent(const EngraveContext* context, TDEngraveFontCache* cache,
                        const TDMarking* marking, const EngraveOptions* options,
                        const TDContent* content, const RECT* clip, const TDRect* layout,
                        TDEngravePath* path) {
    // The layout is not tested here since the outline route does without it.
    if (!context || !cache || !marking || !options || !content || !clip || !path)
        return false;
    if (IsVectorFontText(marking->GetTextRef(), *content))
        EngraveVectorFontText(context, cache, marking, options, content, clip, layout, path);
    else
        EngraveOutlineText(context, cache, marking, options, content, clip, path);
    return true;
}

bool BuildMarkingEngravePath(const TDMarking* marking, const EngraveOptions* options,
                             const EngraveScale* scale, TDEngravePath* path,
                             EngraveProgressCallback progress, void* userData,
                             EngraveBuildReport* report) {
    if (!marking || !options || !scale || !path || !progress)
        return false;
    // Nothing asked for counts as success; the callback is not called and the report stays as it
    // was.
    if (!options->Border && !options->Content)
        return true;
    const int32_t total =
        options->MarkedOnly ? marking->CountMarkedElements() : marking->GetElementCount();
    if (total <= 0)
        return true;

    const EngraveContext context = MakeEngraveContext(*scale);
    const TDTextRef* ref = marking->GetTextRef();
    const int fontCount = ref ? ref->GetFontCount() : 0;
    TDEngraveFontCache cache;
    // A marking without fonts needs no cache: its texts are skipped below and its borders are
    // still drawn.
    if (fontCount > 0 && !cache.Allocate(fontCount))
        return false;
    bool stopped = false;
    for (int pageNumber = options->FirstPage; pageNumber <= options->LastPage && !stopped;
         ++pageNumber) {
        // Page numbers start at 1 and GetPage counts from 0; a null page is passed over and the
        // next one tried.
        const TDMarkingPage* page = marking->GetPage(pageNumber - 1);
        if (!page)
            continue;
        // Index starts again at 0 on every page, while Total stays the marking's count.
        EngraveProgress step{0, total};
        // The visitor answers true to go on, also for an element it skips, which reports no
        // progress; false ends the walk and, through stopped, the page loop.
        stopped = !ForEachPageElement(*marking, *page, [&](const MarkingElementPlace& at) {
            const TDMarkingElement& element = *at.Element;
            if ((options->MarkedOnly && !element.IsMarked()) || element.IsOutOfBounds())
                return true;
            const TDContent* content = at.Content;
            if (options->Content && content && fontCount > 0 &&
                content->GetType() == kContentTypeText) {
                // The layout needs micrometres and the clip needs steps, so the same rectangle is
                // kept in both units.
                const RECT um = ContentRect(at.Rect, *content);
                const RECT steps = ScaleRectToSteps(um, context);
                const TDRect layout(um.left, um.top, rect_detail::Sub(um.right, um.left),
                                    rect_detail::Sub(um.bottom, um.top));
                EngraveTextContent(&context, &cache, marking, options, content, &steps, &layout,
                                   path);
            }
            if (options->Border) {
                const RECT steps = ScaleRectToSteps(at.Rect, context);
                // Without the resize flag an element gets all four edges; with it, type 2 gets its
                // right edge and other types get none.
                if (!(at.Stencil->GetFlags() & TDMarkingStencil::kCanResizeElements))
                    AppendRectBorder(steps, path, kEdgesAll);
                else if (element.GetType() == 2)
                    AppendRectBorder(steps, path, kEdgeRight);
            }
            if (!progress(step, userData))
                return false;
            ++step.Index;
            return true;
        });
    }
    // Written after a stop as well, since text may have been cut by then.
    if (report)
        report->TextCut = cache.TextCut;
    if (stopped)
        return false;
    // Mirrored about the full travel in steps: with StepsX 48000, x 1000 becomes 47000. A stopped
    // build has returned above, so its points stay unmirrored.
    if (options->MirrorX)
        MirrorPathX(path, scale->StepsX);
    return true;
}

bool BuildDrawingEngravePath(const TDVecDocument* drawing, const EngraveOptions* options,
                             const EngraveScale* scale, TDEngravePath* path,
                             EngraveProgressCallback progress, void* userData) {
    if (!drawing || !options || !scale || !path || !progress)
        return false;
    const TDVecModel* model = drawing->GetModelConst();
    if (!model)
        return false;
    TDGraphicEngineEngrave engine(*scale, path);
    engine.SetOffsetX(drawing->GetMeasureOffsetX());
    engine.SetOffsetY(drawing->GetMeasureOffsetY());
    // The engine takes skip switches, so the options are passed inverted.
    engine.SetSkipTextFrames(!options->Border);
    engine.SetSkipGlyphLines(!options->Content);
    const int count = model->GetObjectCount();
    bool stopped = false;
    for (int i = 0; i < count; ++i) {
        const TDVecObject* object = model->GetObject(i);
        if (object && !(options->MarkedOnly && !object->IsSelected()))
            object->Draw(&engine, false);
        // Unselected and null objects are counted too, so Index runs from 0 to count - 1 unless
        // stopped.
        if (!progress(EngraveProgress{i, count}, userData)) {
            stopped = true;
            break;
        }
    }
    if (options->MirrorX)
        MirrorPathX(path, engine.WorldToDeviceXi(TravelMicrometres(scale->LengthX)));
    return !stopped;
}
