#pragma once
// Adds, replaces and removes resources of a PE32 or PE32+ image and writes the image anew: the resource
// section is rebuilt as the image's last section (in place when it already is the last one, else as a
// new section after all others, the old one left unused), and the section table, SizeOfImage,
// SizeOfInitializedData, the resource data directory and the checksum are brought up to date. The other
// sections keep every byte; data after the last section (a symbol table, say) follows the new section.
#include <cstdint>
#include <string>
#include <vector>

#include "pe/PeResources.h"

namespace sp::pe {

enum class LanguageChoice {
    kKeepExisting,  // a replaced resource keeps its first language; a new one gets language 0
    kNeutral,       // the resource gets language 0
};

class PeResourceEditor {
public:
    // Reads the image's headers and resources; raises EPeFormatError for a damaged image.
    explicit PeResourceEditor(std::vector<uint8_t> image);

    const std::vector<PeResource>& Resources() const { return resources_; }

    // Sets type/name to data: every language of an existing resource gives way to the one new entry.
    // New names are stored with their ASCII letters raised, as resource compilers store them.
    void Set(const ResourceName& type, const ResourceName& name, std::vector<uint8_t> data,
             LanguageChoice language = LanguageChoice::kKeepExisting);
    // Same, the type and name given as text ("#n" for a numeric ID).
    void Set(const std::string& type, const std::string& name, std::vector<uint8_t> data,
             LanguageChoice language = LanguageChoice::kKeepExisting);
    // Removes every language of type/name; false when there was none.
    bool Remove(const ResourceName& type, const ResourceName& name);

    // The rewritten image. Raises EPeUnsupportedImage for an image that cannot be rewritten safely.
    std::vector<uint8_t> Write() const;

private:
    std::vector<uint8_t> image_;
    std::vector<PeResource> resources_;
};

}  // namespace sp::pe
