#include "apps/setuppack/BuildCommand.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>

#include "apps/setuppack/AtomicOutputFile.h"
#include "apps/setuppack/CodePages.h"
#include "apps/setuppack/MethodNames.h"
#include "apps/setuppack/PeFileResources.h"
#include "apps/setuppack/ProductArchive.h"
#include "apps/setuppack/ProductIni.h"
#include "apps/setuppack/ProductPathLengths.h"
#include "apps/setuppack/SetupImageSize.h"
#include "apps/setuppack/SetupVersionInfo.h"
#include "apps/setuppack/StubLocator.h"
#include "apps/setuppack/ToolPaths.h"
#include "format/ResourceNames.h"
#include "pe/CertificateTable.h"
#include "pe/PeErrors.h"
#include "pe/PeImage.h"
#include "pe/PeResourceEditor.h"
#include "format/SetupSettingsIni.h"

namespace sp {
namespace {

// The PE check comes first, so ParsePeHeaders only sees bytes that passed it. With checkArch, a
// 64-bit image must go with "win64" and a 32-bit one with any other arch: a 32-bit stub under
// "win64" gives false != true and is refused.
std::vector<uint8_t> ReadStub(const std::string& path, const std::string& arch, bool checkArch) {
    std::vector<uint8_t> image = ReadWholeFile(path);
    if (!pe::LooksLikePeImage(image)) throw Exception("stub \"" + path + "\" is not a Windows program");
    if (checkArch && pe::ParsePeHeaders(image).is64 != (arch == "win64"))
        throw Exception("stub \"" + path + "\" is not a " + arch + " program");
    return image;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The setup program never takes the place of the product file it is built from. (The stub may be the
// output: a setup built again over itself.)
void CheckOutputIsNotTheProductFile(const BuildOptions& options) {
    std::error_code error;
    if (std::filesystem::equivalent(FsPath(options.output), FsPath(options.productFile), error))
        throw Exception("the output \"" + options.output + "\" is the product file it is built from");
}

// Runs a step on the stub's image, its PE errors named with the stub.
template <typename Step>
auto OnStub(const std::string& stubPath, Step step) {
    try {
        return step();
    } catch (const EPeFormatError& error) {
        throw Exception("stub \"" + stubPath + "\": " + error.Message());
    } catch (const EPeUnsupportedImage& error) {
        throw Exception("stub \"" + stubPath + "\": " + error.Message());
    }
}

// A signed stub (a signed setup built again, or a signed setup.exe) loses its signature before its
// resources change: the signature could only fail on the new bytes, and the output is signed anew. A
// certificate table that is not the file's last bytes is refused rather than cut with what follows it.
bool DropSignature(std::vector<uint8_t>& stub, const std::string& stubPath) {
    return OnStub(stubPath, [&] { return pe::RemoveCertificateTable(stub); });
}

std::vector<uint8_t> WithResources(std::vector<uint8_t> stub, const std::string& stubPath, const Product& product,
                                   std::vector<uint8_t> archive) {
    return OnStub(stubPath, [&] {
        pe::PeResourceEditor editor(std::move(stub));
        editor.Set(kSetupSettingsResourceType, kSetupSettingsResourceName, Bytes(product.settingsIni));
        editor.Set(kArchiveResourceType, kArchiveResourceName, std::move(archive));
        SetSetupVersionResource(editor, product.settings, product.codePage);
        return editor.Write();
    });
}

// What Apps & Features shows as the installed size: the files expanded, in KB rounded up.
uint32_t EstimatedKilobytes(int64_t expandedBytes) {
    const int64_t kilobytes = (expandedBytes + 1023) / 1024;
    return static_cast<uint32_t>(std::min<int64_t>(kilobytes, UINT32_MAX));
}

}  // namespace

void RunBuild(const BuildOptions& options, std::FILE* out) {
    CheckStubArch(options.arch);
    CheckOutputIsNotTheProductFile(options);
    Product product = ReadProductFile(options.productFile, {options.bin, options.output});
    if (!product.hasUninstaller)
        std::fprintf(stderr, "setuppack: warning: %s: no file unnorv.exe in [Files]; the uninstall entry will name a "
                             "program that is not there\n", options.productFile.c_str());
    const std::string stubPath = options.stub.empty() ? FindStub(options.arch) : options.stub;
    std::vector<uint8_t> stub = ReadStub(stubPath, options.arch, options.stub.empty() || options.archGiven);
    const bool signatureDropped = DropSignature(stub, stubPath);
    // A stub given without --arch is taken for what it is.
    const bool is64 = pe::ParsePeHeaders(stub).is64;
    for (const auto& line : FilesPastThePathLimit(product, is64 ? "win64" : "win32"))
        std::fprintf(stderr, "setuppack: warning: %s: %s\n", options.productFile.c_str(), line.c_str());
    // Made before the packing, so that an output that cannot be written fails at once; it takes the
    // output's name only once it is complete.
    AtomicOutputFile output(options.output);
    const ProductArchive archive = BuildProductArchive(product.files, product.method, options.verbose, out, options.threads);
    const size_t packed = archive.bytes.size();
    product.settings.EstimatedSize = EstimatedKilobytes(archive.expandedSize);
    product.settingsIni = WriteSetupIni(product.settings);
    const std::vector<uint8_t> image = WithResources(std::move(stub), stubPath, product, std::move(archive.bytes));
    CheckSetupSize(image.size());
    if (const std::string warning = SetupSizeWarning(image.size(), is64); !warning.empty())
        std::fprintf(stderr, "setuppack: warning: %s: %s\n", options.output.c_str(), warning.c_str());

    output.Out().WriteBuffer(image.data(), static_cast<int32_t>(image.size()));
    output.Commit();
    if (signatureDropped)
        std::fprintf(out, "setuppack: removed the stub's Authenticode signature; sign %s again\n", options.output.c_str());
    std::fprintf(out, "%s: %s, %zu files, %lld bytes packed into %zu (%s); stub %s\n", options.output.c_str(),
                 CodePage(product.codePage).ToUtf8Shown(product.settings.CaptionName).c_str(), product.files.size(),
                 static_cast<long long>(archive.expandedSize), packed, MethodName(product.method).c_str(),
                 stubPath.c_str());
}

void RegisterBuildCommand(CLI::App& app) {
    auto options = std::make_shared<BuildOptions>();
    CLI::App* command = app.add_subcommand("build", "Build a product's setup program from its product file");
    command->add_option("PRODUCT", options->productFile, "Product file (INI with [Setup] and [Files])")->required();
    command->add_option("-o,--output", options->output, "Setup program to write (default: Setup.exe)");
    CLI::Option* arch = command->add_option("--arch", options->arch, "Stub to use: win32 (default) or win64")
                            ->check(CLI::IsMember({"win32", "win64"}));
    command->add_option("--stub", options->stub, "Use this setup program as the stub instead of looking for one");
    command->add_option("--bin", options->bin, "Folder that {bin} stands for in Source= lines (overrides Bin=)");
    command->add_flag("-v,--verbose", options->verbose, "Print each entry with its method and sizes");
    command->add_option("-j,--jobs", options->threads, "Compress this many files at once (default: one per core)")
        ->check(CLI::Range(1u, 64u));
    // Whether --arch was given is known only after parsing, hence the count here. The lambda's
    // copy of the shared pointer keeps the options alive after this function returns.
    command->callback([options, arch] {
        options->archGiven = arch->count() > 0;
        RunBuild(*options, stdout);
    });
}

}  // namespace sp
