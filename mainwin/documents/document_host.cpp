/*
 * Reads the stored warning preference; a failed read means no warning.
 */
#include "mainwin/documents/document_host.h"

#include "foundation/program/preferences.h"

bool TDDocumentHost::WarnOnMissingDescription() {
    bool warn = false;
    return ReadPrefWarnProps(warn) && warn;
}
