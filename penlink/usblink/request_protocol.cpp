/*
 * Runs requests against a USB device as a fixed exchange: a record goes out as a control transfer,
 * a two-byte status comes back on the interrupt pipe, and only a zero status starts the data phase
 * on the bulk pipes. Open chooses and claims the interface; the sending methods build a Request
 * and hand it to Execute, which drives the exchange. The device lock keeps exchanges of different
 * threads apart, while listMutex_ guards the list of requests in flight and the last error of each
 * thread.
 */
#include "penlink/usblink/request_protocol.h"

#include "penlink/usblink/byte_order.h"
#include "penlink/usblink/reply_drain.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace usblink {

namespace {

constexpr std::size_t kMaxText = 255; // texts and names carry an 8-bit length

// Lowest byte first: 0x00012000 is appended as 00 20 01 00.
void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> TextRecord(RequestKind kind, std::string_view text) {
    // Longer text is cut without an error: 300 characters give a length byte of 255 and a record
    // of 257 bytes.
    text = text.substr(0, kMaxText);
    std::vector<std::uint8_t> record(2 + text.size());
    record[0] = static_cast<std::uint8_t>(kind);
    record[1] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), record.begin() + 2);
    return record;
}

// The first rule also needs subclass 0xFF, which Open tests after the pipes. Its count of three
// endpoints, together with FindPipes, leaves no room for an extra one, while VendorClass accepts
// further endpoints of other types.
bool MatchesRule(const InterfaceDescriptor& interface, InterfaceRule rule) {
    switch (rule) {
    case InterfaceRule::PrinterOrStorageVendorSubclass:
        return (interface.interfaceClass == 7 || interface.interfaceClass == 8) &&
               interface.protocol == 0 && interface.endpoints.size() == 3;
    case InterfaceRule::VendorClass:
        return interface.interfaceClass == 0xFF;
    }
    return false;
}

// The three pipes of an interface: one bulk IN, one bulk OUT, one interrupt endpoint, each once.
bool FindPipes(const InterfaceDescriptor& interface, RequestConnection::Pipes& pipes) {
    // pipes is written to even when the counts turn out wrong, so a caller must drop it on false.
    int bulkIn = 0, bulkOut = 0, interrupt = 0;
    for (const EndpointDescriptor& endpoint : interface.endpoints) {
        if (endpoint.Type() == TransferType::Bulk && endpoint.IsIn()) {
            ++bulkIn;
            pipes.bulkIn = endpoint.address;
        } else if (endpoint.Type() == TransferType::Bulk) {
            ++bulkOut;
            pipes.bulkOut = endpoint.address;
        } else if (endpoint.Type() == TransferType::Interrupt) {
            ++interrupt;
            pipes.interruptIn = endpoint.address;
        }
    }
    pipes.interfaceNumber = interface.number;
    return bulkIn == 1 && bulkOut == 1 && interrupt == 1;
}

// A file mapped for reading for the length of one transfer.
class MappedFile {
public:
    // ok_ is set last, so an early return leaves it false and the destructor undoes just what was
    // reached. Bytes may be used only when Ok is true: after a failed mmap the size is set but the
    // pointer is still null.
    explicit MappedFile(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            return;
        struct stat info {};
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))
            return;
        size_ = static_cast<std::size_t>(info.st_size);
        // mmap refuses a length of 0, so an empty file skips it and is Ok with an empty span.
        if (size_ > 0) {
            void* view = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
            if (view == MAP_FAILED)
                return;
            view_ = static_cast<const std::uint8_t*>(view);
            ::madvise(view, size_, MADV_SEQUENTIAL);
        }
        ok_ = true;
    }
    ~MappedFile() {
        if (view_ != nullptr)
            ::munmap(const_cast<std::uint8_t*>(view_), size_);
        if (fd_ >= 0)
            ::close(fd_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool Ok() const { return ok_; }
    std::span<const std::uint8_t> Bytes() const { return {view_, size_}; }

private:
    int fd_ = -1;
    const std::uint8_t* view_ = nullptr;
    std::size_t size_ = 0;
    bool ok_ = false;
};

} // namespace

// Zero is kept for success, and Pipe has a code of its own because Execute decides by it whether
// to reset the device. Otherwise the low byte is the negated enum value cut to 8 bits: a value of
// -7 would give 0xE01F0107.
std::uint32_t TransportErrorCode(UsbError error) {
    if (error == UsbError::None)
        return 0;
    if (error == UsbError::Pipe)
        return kResetWorthyError;
    return 0xE01F0100u | static_cast<std::uint32_t>(-static_cast<int>(error) & 0xFF);
}

// One exchange as Execute sees it. fileData and reply are borrowed, so the mapped file and the
// caller's string must last until Execute returns.
struct RequestConnection::Request {
    RequestKind kind;
    std::vector<std::uint8_t> record;
    std::span<const std::uint8_t> fileData; // kinds 2 and 8
    std::string* reply = nullptr;           // kind 3
};

// Links a request into the connection's list while it exists.
class RequestConnection::InFlight {
public:
    InFlight(RequestConnection& connection, const Request& request) : connection_(connection) {
        std::lock_guard lock(connection_.listMutex_);
        // Iterators of a std::list stay valid while other entries come and go, so each request can
        // remove its own entry in whatever order the threads finish.
        position_ = connection_.inFlight_.insert(connection_.inFlight_.end(), &request);
    }
    ~InFlight() {
        std::lock_guard lock(connection_.listMutex_);
        connection_.inFlight_.erase(position_);
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    RequestConnection& connection_;
    std::list<const Request*>::iterator position_;
};

std::unique_ptr<RequestConnection> RequestConnection::Open(UsbDevice& device,
                                                           const RequestProtocolOptions& options) {
    int configuration = 0;
    if (device.GetConfiguration(configuration) != UsbError::None)
        return nullptr;
    // Configuration 0 means unconfigured. A device that already has a configuration keeps it.
    if (configuration == 0 &&
        device.SetConfiguration(options.configurationWhenUnconfigured) != UsbError::None)
        return nullptr;
    ConfigDescriptor config;
    if (device.GetConfigDescriptor(config) != UsbError::None)
        return nullptr;
    for (const InterfaceDescriptor& interface : config.interfaces) {
        if (interface.alternate != 0 || !MatchesRule(interface, options.interfaceRule))
            continue;
        Pipes pipes;
        if (!FindPipes(interface, pipes))
            continue;
        if (options.interfaceRule == InterfaceRule::PrinterOrStorageVendorSubclass &&
            interface.subClass != 0xFF)
            continue;
        // Unlike a failed configuration call, a failed claim only moves the search on to the next
        // interface that fits.
        if (device.ClaimInterface(interface.number) != UsbError::None)
            continue;
        return std::unique_ptr<RequestConnection>(new RequestConnection(device, pipes, options));
    }
    return nullptr;
}

RequestConnection::RequestConnection(UsbDevice& device, const Pipes& pipes,
                                     const RequestProtocolOptions& options)
    : device_(device), pipes_(pipes), options_(options), chunkSize_(options.chunkSize) {}

RequestConnection::~RequestConnection() {
    device_.ReleaseInterface(pipes_.interfaceNumber);
}

std::size_t RequestConnection::RequestsInFlight() const {
    std::lock_guard lock(listMutex_);
    return inFlight_.size();
}

// Threads that share a connection do not see each other's errors. A thread without an entry gets
// 0.
std::uint32_t RequestConnection::LastError() const {
    std::lock_guard lock(listMutex_);
    const auto found = lastErrors_.find(std::this_thread::get_id());
    return found == lastErrors_.end() ? 0 : found->second;
}

void RequestConnection::SetLastError(std::uint32_t error) {
    std::lock_guard lock(listMutex_);
    lastErrors_[std::this_thread::get_id()] = error;
}

bool RequestConnection::SendRecord(Request& request) {
    const TransferResult sent =
        device_.Control(options_.requestSetup, request.record, options_.timeoutMs);
    // A transfer that succeeds but moves too few bytes is reported as an I/O error; the data phase
    // below follows the same rule.
    if (sent.Ok() && sent.transferred == request.record.size())
        return true;
    SetLastError(sent.Ok() ? TransportErrorCode(UsbError::Io) : TransportErrorCode(sent.error));
    return false;
}

bool RequestConnection::RunDataPhase(Request& request) {
    switch (request.kind) {
    case RequestKind::SendFile:
    case RequestKind::SendFirmware: {
        // With chunks of 4096, a file of 10000 bytes goes out as 4096, 4096 and 1808. A chunk size
        // of 0 would keep rest from shrinking; SendFile rules it out by calling SetChunkSize,
        // which refuses 0, before it sends the file.
        std::span<const std::uint8_t> rest = request.fileData;
        while (!rest.empty()) {
            const std::span<const std::uint8_t> piece =
                rest.first(std::min<std::size_t>(rest.size(), chunkSize_));
            const TransferResult written =
                device_.BulkWrite(pipes_.bulkOut, piece, options_.timeoutMs);
            if (!written.Ok() || written.transferred != piece.size()) {
                SetLastError(TransportErrorCode(written.Ok() ? UsbError::Io : written.error));
                return false;
            }
            rest = rest.subspan(piece.size());
        }
        return true;
    }
    case RequestKind::Query: {
        std::uint8_t header[4];
        const TransferResult length = device_.BulkRead(pipes_.bulkIn, header, options_.timeoutMs);
        if (!length.Ok() || length.transferred != sizeof header) {
            SetLastError(TransportErrorCode(length.Ok() ? UsbError::Io : length.error));
            return false;
        }
        const std::uint32_t size = ReadLe32(header);
        // Cleared before the size is judged, so an empty, refused or broken-off answer leaves an
        // empty reply. A failure before this point leaves the old text in place.
        request.reply->clear();
        if (size == 0)
            return true;
        // The announced size is checked before it is used to allocate. The error is Overflow
        // however the draining ends.
        if (size > options_.maxReply) {
            DrainReply(device_, pipes_.bulkIn, size, options_.timeoutMs);
            SetLastError(TransportErrorCode(UsbError::Overflow));
            return false;
        }
        std::vector<std::uint8_t> text(size);
        const TransferResult body = device_.BulkRead(pipes_.bulkIn, text, options_.timeoutMs);
        if (!body.Ok() || body.transferred != size) {
            SetLastError(TransportErrorCode(body.Ok() ? UsbError::Io : body.error));
            return false;
        }
        request.reply->assign(text.begin(), text.end());
        return true;
    }
    case RequestKind::SetChunkSize:
        // Taken under the lock of the request that told the device, so that no file request of
        // another thread comes between the two.
        chunkSize_.store(ReadLe32(request.record.data() + 1));
        return true;
    case RequestKind::Command:
    case RequestKind::Control:
        return true;
    }
    return false;
}

bool RequestConnection::Execute(Request& request) {
    // Linked before the device lock is taken, so a request that still waits for another thread's
    // exchange counts as in flight too.
    InFlight linked(*this, request);
    SetLastError(0);
    DeviceLockGuard lock(device_);
    if (!lock.Locked()) {
        SetLastError(TransportErrorCode(lock.Error()));
        return false;
    }
    if (!SendRecord(request)) {
        // Only the code for a failed pipe leads to a reset, and the record is then sent just once
        // more; a second failure is final. The error is cleared before that, or it would remain
        // after a successful retry.
        if (LastError() != kResetWorthyError)
            return false;
        const UsbError reset = device_.Reset();
        if (reset != UsbError::None) {
            SetLastError(TransportErrorCode(reset));
            return false;
        }
        SetLastError(0);
        if (!SendRecord(request))
            return false;
    }
    std::uint8_t status[2];
    const TransferResult read =
        device_.InterruptRead(pipes_.interruptIn, status, options_.timeoutMs);
    if (!read.Ok() || read.transferred != sizeof status) {
        SetLastError(TransportErrorCode(read.Ok() ? UsbError::Io : read.error));
        return false;
    }
    // Low byte first: 05 01 becomes 0x0105. A nonzero status ends the request without a data phase
    // and is stored under kDeviceStatusTag.
    const std::uint16_t value = static_cast<std::uint16_t>(status[0] | status[1] << 8);
    if (value != 0) {
        SetLastError(kDeviceStatusTag | value);
        return false;
    }
    return RunDataPhase(request);
}

bool RequestConnection::SetChunkSize(std::uint32_t size) {
    // Refused before Execute runs, so LastError keeps its earlier value.
    if (size == 0)
        return false;
    Request request{RequestKind::SetChunkSize,
                    {static_cast<std::uint8_t>(RequestKind::SetChunkSize)},
                    {},
                    nullptr};
    // The record is the kind byte and four size bytes; 65536 adds 00 00 01 00. RunDataPhase reads
    // the size back from here, so chunkSize_ changes only after the device has answered with
    // status zero.
    PutLe32(request.record, size);
    return Execute(request);
}

bool RequestConnection::SendFile(const std::string& path, bool firmware) {
    // The checks below can fail before Execute clears the error, so it is cleared here as well.
    SetLastError(0);
    MappedFile file(path);
    // A missing, unreadable or non-regular file and a failed mapping are all reported as NotFound.
    if (!file.Ok()) {
        SetLastError(TransportErrorCode(UsbError::NotFound));
        return false;
    }
    // The record has only four bytes for the size.
    if (file.Bytes().size() > 0xFFFFFFFFu) {
        SetLastError(TransportErrorCode(UsbError::InvalidParam));
        return false;
    }
    const RequestKind kind = firmware ? RequestKind::SendFirmware : RequestKind::SendFile;
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = std::string_view(path)
                                      .substr(slash == std::string::npos ? 0 : slash + 1)
                                      .substr(0, kMaxText);
    // The record holds the kind, four size bytes, the name's length and the name without its
    // folders. For "/tmp/fw.bin" with 70000 bytes that is the kind, 70 11 01 00, 06 and "fw.bin",
    // 12 bytes in all.
    Request request{kind, std::vector<std::uint8_t>(6 + name.size()), file.Bytes(), nullptr};
    const std::uint32_t size = static_cast<std::uint32_t>(file.Bytes().size());
    request.record[0] = static_cast<std::uint8_t>(kind);
    for (int i = 0; i < 4; ++i)
        request.record[1 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    request.record[5] = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), request.record.begin() + 6);

    // Held over both requests, so that another thread cannot change the chunk size between its
    // announcement and the file. Execute takes the device lock again inside, so the lock must
    // allow nesting within one thread.
    DeviceLockGuard lock(device_);
    if (!lock.Locked()) {
        SetLastError(TransportErrorCode(lock.Error()));
        return false;
    }
    return SetChunkSize(chunkSize_.load()) && Execute(request);
}

bool RequestConnection::Query(std::string_view text, std::string& reply) {
    Request request{RequestKind::Query, TextRecord(RequestKind::Query, text), {}, &reply};
    return Execute(request);
}

bool RequestConnection::Command(std::string_view text, RequestKind kind) {
    // The other kinds have a data phase that needs more than a text: Query, for one, would write
    // through the null reply.
    if (kind != RequestKind::Command && kind != RequestKind::Control)
        return false;
    Request request{kind, TextRecord(kind, text), {}, nullptr};
    return Execute(request);
}

} // namespace usblink
