/*
 * Turns the component's settings into codec runs: RecognizeMethod maps an archive's method ID to a
 * method byte, and PassFor joins the streams and sizes with Key and OnShowProgress into the pass
 * that RunDecoder executes. Every pass works on the one codec state the component owns, so two
 * must not overlap on the same component. The file system and the resources are held by plain
 * pointer and must outlive their use here.
 */
#include "archive/Compress.h"

#include "archive/ArchiveErrors.h"
#include "archive/ArchiveFormat.h"
#include "format/ResourceNames.h"

namespace sp {

TargetPathProperty& TargetPathProperty::operator=(const std::string& value) {
    value_ = value;
    // ExpandListedEntry appends the entry name directly, so the separator must already be there.
    // An empty path gets none, as "\" + name would be rooted on the drive.
    if (!value_.empty() && !EndsInBackslash(value_)) value_ += '\\';
    return *this;
}

TCompress::TCompress(FileSystem& files, ModuleResources& resources)
    : state_(std::make_unique<TCompThreadSafety>()), files_(&files), resources_(&resources) {}

TCompress::TCompress() : state_(std::make_unique<TCompThreadSafety>()) {}

FileSystem& TCompress::Files() {
    if (files_ == nullptr) throw Exception("This archive component has no file system to expand into");
    return *files_;
}

std::unique_ptr<Stream> TCompress::OpenArchiveResource(const std::string& name, const std::string& libraryName) {
    if (resources_ == nullptr) throw Exception("This archive component has no module resources");
    return resources_->Open(kArchiveResourceType, name, libraryName);
}

uint8_t TCompress::RecognizeMethod(const std::string& id) const {
    // Built-in IDs win: OnRecognize is asked only about the others and cannot take one over.
    if (const auto method = BuiltInMethod(id)) return *method;
    if (OnRecognize) {
        bool recognized = false;
        OnRecognize(id, recognized);
        if (recognized) return kMethodCus;
    }
    throw EUnrecognizedCompressionMethod(id);
}

CodecPass TCompress::PassFor(Stream& destination, Stream& source, int32_t sourceSize, int32_t expandedSize,
                             uint8_t method, bool expand, bool keyedRead) const {
    CodecPass pass;
    pass.destination = &destination;
    pass.source = &source;
    pass.sourceSize = sourceSize;
    pass.expandedSize = expandedSize;
    pass.method = method;
    pass.expand = expand;
    pass.keyedRead = keyedRead;
    // Key and the progress handler are read anew for each pass, so a change applies from the next
    // entry.
    pass.key = Key;
    pass.progress = OnShowProgress;
    return pass;
}

int32_t TCompress::RunDecoder(Stream& destination, Stream& source, int32_t sourceSize, int32_t expandedSize,
                              uint8_t method, uint32_t& checksum, bool keyedRead) {
    return RunExpandPass(*state_, PassFor(destination, source, sourceSize, expandedSize, method, true, keyedRead),
                         checksum);
}

}  // namespace sp
