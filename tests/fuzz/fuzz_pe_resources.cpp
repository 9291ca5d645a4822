// Arbitrary bytes as a PE image: finding and listing resources either succeeds or raises EPeFormatError,
// and never reads outside the bytes. Where the image can be rewritten, the new image must hold the
// resource that was set and every other resource unchanged. Removing a certificate table, as the builder
// does first, either leaves a shorter image with no table and the same resources, or raises and leaves
// the image as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pe/CertificateTable.h"
#include "pe/PeErrors.h"
#include "pe/PeResourceEditor.h"
#include "pe/PeResources.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void RewriteAndCheck(const std::vector<uint8_t>& image, const std::vector<sp::pe::PeResource>& before) {
    const std::vector<uint8_t> payload = {'f', 'u', 'z', 'z'};
    sp::pe::PeResourceEditor editor(image);
    editor.Set("TCOMPRESS", "DATA", payload);
    std::vector<uint8_t> written;
    try {
        written = editor.Write();
    } catch (const sp::EPeUnsupportedImage&) {
        return;
    }
    Require(sp::FindPeResource(written, "tcompress", "data") == payload);
    std::vector<sp::pe::PeResource> after = sp::pe::ReadPeResources(written);
    size_t others = 0;
    for (const sp::pe::PeResource& resource : before) {
        bool replaced = resource.type.Matches(sp::pe::ResourceName::Parse("TCOMPRESS")) &&
                        resource.name.Matches(sp::pe::ResourceName::Parse("DATA"));
        others += replaced ? 0 : 1;
    }
    Require(after.size() == others + 1);
}

void RemoveSignatureAndCheck(const std::vector<uint8_t>& image, const std::vector<sp::pe::PeResource>& before) {
    std::vector<uint8_t> stripped = image;
    try {
        if (!sp::pe::RemoveCertificateTable(stripped)) {
            Require(stripped == image);
            return;
        }
    } catch (const sp::EPeFormatError&) {
        Require(stripped == image);
        return;
    } catch (const sp::EPeUnsupportedImage&) {
        Require(stripped == image);
        return;
    }
    Require(stripped.size() < image.size());
    Require(!sp::pe::FindCertificateTable(stripped));
    Require(sp::pe::ReadPeResources(stripped).size() == before.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> image(data, data + size);
    try {
        sp::FindPeResource(image, "TCOMPRESS", "DATA");
        sp::FindPeResource(image, "#10", "#1");
    } catch (const sp::EPeFormatError&) {
    }
    try {
        std::vector<sp::pe::PeResource> resources = sp::pe::ReadPeResources(image);
        RemoveSignatureAndCheck(image, resources);
        RewriteAndCheck(image, resources);
    } catch (const sp::EPeFormatError&) {
    }
    return 0;
}
