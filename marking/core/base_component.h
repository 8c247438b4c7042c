#pragma once

// The base of every part of a filled marking or strip document: it knows the document that holds
// it. All parts below a document share that document as their owner, whatever their parent.

#include "foundation/containers/list.h"

class TDBaseDocument;

// It holds no vtable pointer of its own (a document has many thousands of parts): a part is
// deleted as what it is or through its persistent interfaces, never as a component.
class TDBaseComponent {
public:
    explicit TDBaseComponent(TDBaseDocument* owner) : Owner(owner) {}
    TDBaseComponent(const TDBaseComponent&) = delete;
    TDBaseComponent& operator=(const TDBaseComponent&) = delete;

    // Clears the link; the owner is not deleted.
    ~TDBaseComponent() { Owner = nullptr; }

    // A const part answers its document const; a writable one writable.
    const TDBaseDocument* GetOwner() const { return Owner; }
    TDBaseDocument* GetOwner() { return Owner; }

private:
    TDBaseDocument* Owner;
};

// A list of parts of one document. It owns only its pointer array; the persistent lists built on
// it delete their items themselves.
template <typename T> class TDBaseComponentList : public TDList<T>, public TDBaseComponent {
public:
    explicit TDBaseComponentList(TDBaseDocument* owner) : TDBaseComponent(owner) {}
};
