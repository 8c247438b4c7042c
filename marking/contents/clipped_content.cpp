#include "marking/contents/clipped_content.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/not_implemented.h"
#include "marking/contents/content.h"
#include "marking/contents/content_array.h"
#include "marking/text/text_ref.h"

TDClippedContent::TDClippedContent() : Contents(new TDContentArray(this)) {
    TextRef = TDTextRef::New();
}

TDClippedContent::TDClippedContent(TDBinaryReader& reader) {
    // The contents keep their indices uncounted until the tables are there.
    Contents = new TDContentArray(reader, this);
    TextRef = new TDTextRef(reader);
    // Also after a damaged record, so that deleting the contents releases only what they counted.
    for (int i = 0; i < Contents->GetCount(); ++i)
        if (TDContent* content = Contents->GetItem(i))
            content->AddTextRefReferences();
}

TDClippedContent::TDClippedContent(TDXmlReader&) {
    ThrowNotImplemented();
}

TDClippedContent::~TDClippedContent() {
    // The contents release their references while the tables still exist.
    delete Contents;
    TDTextRef::Delete(TextRef);
}

bool TDClippedContent::IsKind(int) const {
    return false;
}

int TDClippedContent::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteObject(Contents);
    writer.WriteObject(TextRef);
    return 0;
}

void TDClippedContent::WriteXml(TDXmlWriter&) const {}

int TDClippedContent::AddContent(const TDContent* content) {
    TDContent* copy = TDContent::CloneForOwner(content, this);
    if (!copy)
        return -1;
    const int index = Contents->Add(copy);
    if (index < 0)
        delete copy;
    return index;
}

const TDContent* TDClippedContent::GetContent(int index) const {
    return GetContents()->GetItem(index);
}

TDContent* TDClippedContent::GetContent(int index) {
    return Contents->GetItem(index);
}

int TDClippedContent::GetContentCount() const {
    return Contents->GetCount();
}
