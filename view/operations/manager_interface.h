#pragma once

// The host interface through which the operation manager and its tools report to their window,
// and its adapter onto member functions of a host class.

class TDVOPManagerInterfaceBase {
public:
    virtual ~TDVOPManagerInterfaceBase() = default;
    virtual void ExternalVariablesChanged() = 0;
    virtual void OperationEnding() = 0;
    virtual void OperationStarted() = 0;
    virtual void ContextMenuRequested() = 0;
};

// Calls one member function of the host per slot; a slot does nothing while the host or its
// member function is unset.
template <typename T> class TDVOPManagerInterfaceTemplate : public TDVOPManagerInterfaceBase {
public:
    using Slot = void (T::*)();

    TDVOPManagerInterfaceTemplate() = default;
    TDVOPManagerInterfaceTemplate(T* host, Slot externalVariablesChanged, Slot operationEnding,
                                  Slot operationStarted, Slot contextMenuRequested)
        : Host(host), OnExternalVariablesChanged(externalVariablesChanged),
          OnOperationEnding(operationEnding), OnOperationStarted(operationStarted),
          OnContextMenuRequested(contextMenuRequested) {}

    void SetHost(T* host) { Host = host; }
    void SetExternalVariablesChanged(Slot slot) { OnExternalVariablesChanged = slot; }
    void SetOperationEnding(Slot slot) { OnOperationEnding = slot; }
    void SetOperationStarted(Slot slot) { OnOperationStarted = slot; }
    void SetContextMenuRequested(Slot slot) { OnContextMenuRequested = slot; }

    void ExternalVariablesChanged() override { Call(OnExternalVariablesChanged); }
    void OperationEnding() override { Call(OnOperationEnding); }
    void OperationStarted() override { Call(OnOperationStarted); }
    void ContextMenuRequested() override { Call(OnContextMenuRequested); }

private:
    void Call(Slot slot) const {
        if (Host && slot)
            (Host->*slot)();
    }

    T* Host = nullptr;
    Slot OnExternalVariablesChanged = nullptr;
    Slot OnOperationEnding = nullptr;
    Slot OnOperationStarted = nullptr;
    Slot OnContextMenuRequested = nullptr;
};
