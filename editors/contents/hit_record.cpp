/*
 * Clears the record before filling in the shared coordinates, so an editor has to add its own
 * findings after this call; anything set earlier is lost.
 */
#include "editors/contents/hit_record.h"

#include "editors/core/editor_form_interface.h"

void StartHitRecord(TDHitInfo& hit, TDPtlEditorFormInterface* form, const TDRect& client, int32_t x,
                    int32_t y) {
    hit.Clear();
    hit.DeviceX = x;
    hit.DeviceY = y;
    const POINT screen = form ? form->ClientToScreen(POINT{x, y}) : POINT{x, y};
    hit.ScreenX = screen.x;
    hit.ScreenY = screen.y;
    hit.OutsideX = HitOutsideDistance(x, client.X, client.GetRight());
    hit.OutsideY = HitOutsideDistance(y, client.Y, client.GetBottom());
}
