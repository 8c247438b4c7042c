#include "platform/resources/rc_data.h"

#include <QByteArray>
#include <QResource>
#include <QString>
#include <map>
#include <mutex>

namespace platform {

const unsigned char* FindRcData(int id, size_t* size) {
    if (size)
        *size = 0;
    if (id < 0)
        return nullptr;
    QResource resource(QStringLiteral(":/rcdata/") + QString::number(id));
    if (!resource.isValid())
        return nullptr;
    const unsigned char* data = resource.data(); // null for a folder
    size_t length = static_cast<size_t>(resource.size());
    if (resource.compressionAlgorithm() != QResource::NoCompression) {
        // A compressed resource is unpacked once and kept, so its bytes stay put for the run.
        static std::mutex lock;
        static std::map<int, QByteArray> unpacked;
        std::lock_guard<std::mutex> guard(lock);
        auto it = unpacked.find(id);
        if (it == unpacked.end())
            it = unpacked.emplace(id, resource.uncompressedData()).first;
        data = reinterpret_cast<const unsigned char*>(it->second.constData());
        length = static_cast<size_t>(it->second.size());
    }
    if (!data)
        return nullptr;
    if (size)
        *size = length;
    return data;
}

} // namespace platform
