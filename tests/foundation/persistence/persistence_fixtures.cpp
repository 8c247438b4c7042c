/*
 * Registers the record and document fixtures with the object factory during static initialisation,
 * so tests can create them by tag, and turns integer lists into bytes.
 */
#include "persistence_fixtures.h"

#include "foundation/persistence/object_factory.h"

namespace fixtures {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values)
        bytes.push_back(uint8_t(v));
    return bytes;
}

namespace {
// The chain stops at the first registration that fails, leaving the later classes unregistered.
const bool registered = RegisterPersistentClass<TestRecord>("tsrc", "TestRecord") &&
                        RegisterPersistentClass<OtherRecord>("tsot", "OtherRecord") &&
                        RegisterPersistentClass<TestDocument>("tsdc", "TestDocument");
} // namespace

} // namespace fixtures
