#pragma once

// Marking contents on the clipboard: the clipped document under the content format, read back
// as the class tag "clpc", so that contents travel between markings and strips.

#include <memory>

class TDClippedContent;
class TDContent;

// Opens and empties the clipboard, puts the clipped document on it and closes it; false when
// the clipboard cannot be opened or the document cannot be placed.
bool PutClippedContentOnClipboard(const TDClippedContent* clipped);
// Opens the clipboard, reads the clipped document under the content format and closes it
// again. Null when there is none (result kClipboardReadNoData) or the block is damaged or of
// another class (kClipboardReadDamaged): nothing is then pasted.
std::unique_ptr<TDClippedContent> ReadClippedContentFromClipboard(int* result = nullptr);
// Gives the targets, in turn, copies of the clipped contents (TDContent::Assign), starting with
// the first clipped content again when there are more targets than clipped ones. Null targets
// are passed over; nothing happens without clipped contents.
void AssignClippedContents(const TDClippedContent* clipped, TDContent* const* targets, int count);
