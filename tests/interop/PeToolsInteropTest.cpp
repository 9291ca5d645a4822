// Resource images read and written by the pe layer, checked with independent programs: icoutils'
// wrestool must extract the same bytes for every resource, binutils' nm must still find the symbol table
// of a rewritten image, binutils' windres must read version information as we read and write it, and
// Wine must start a rewritten 64-bit probe that then finds its resource with
// FindResourceA. Each check skips when its program is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <random>
#include <string>

#include "apps/setuppack/SetupVersionInfo.h"
#include "pe/PeResourceEditor.h"
#include "pe/PeResources.h"
#include "pe/VersionInfo.h"
#include "unit/PeFixtures.h"

namespace sp {
namespace {

namespace fs = std::filesystem;
using pe::PeResource;

const char* const kWine = "/usr/lib/wine/wine64";
const char* const kWineServer = "/usr/lib/wine/wineserver";

// The shell's own lookup decides: `command -v` exits with 0 only when it finds the name. The name
// goes in unquoted, so callers pass plain program names.
bool HaveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Makes text one literal shell word. A single quote inside closes the quoting, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a shell command and returns its standard output.
std::string Capture(const std::string& command) {
    // pclose is the deleter, so each return path after a successful popen waits for the command to
    // end. Its exit status is dropped; a failed command shows only through its output.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    // Appending by count keeps zero bytes, which binary resource data may contain.
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
    return output;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Goes two levels up from the executable: /b/tests/run gives /b/interop-work/name. Emptying the
// directory keeps files of an earlier run from satisfying a check.
fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::canonical("/proc/self/exe").parent_path().parent_path() / "interop-work" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The fixed seed gives the same bytes on every run, and a shorter payload is a prefix of a longer
// one.
std::vector<uint8_t> Payload(size_t size) {
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// Returns a new image in which TCOMPRESS/DATA holds the data, whether it was absent or is being
// replaced; the input image stays as it was.
std::vector<uint8_t> WithData(const std::vector<uint8_t>& image, const std::vector<uint8_t>& data) {
    pe::PeResourceEditor editor(image);
    editor.Set("TCOMPRESS", "DATA", data);
    return editor.Write();
}

// wrestool takes "-10" as the numeric id 10 and "+DATA" as a string name, so a name made of digits
// is not mistaken for an id.
std::string WrestoolKey(const pe::ResourceName& key) { return key.IsId() ? "-" + std::to_string(key.Id()) : "+" + key.ToString(); }

// Every resource that ReadPeResources reports, extracted by wrestool, has the same bytes; wrestool lists
// no more resources than that.
void ExpectWrestoolAgrees(const fs::path& file) {
    std::vector<PeResource> resources = pe::ReadPeResources(test::ReadFileBytes(file));
    for (const PeResource& r : resources) {
        // Type, name and language together pick one resource. With --raw wrestool hands out the
        // stored bytes instead of converting kinds such as icon groups to files.
        std::string command = "wrestool -x --raw --type=" + Quote(WrestoolKey(r.type)) + " --name=" +
                              Quote(WrestoolKey(r.name)) + " --language=" + std::to_string(r.language) + " " +
                              Quote(file.string()) + " 2>/dev/null";
        std::string extracted = Capture(command);
        EXPECT_EQ(extracted, std::string(r.data.begin(), r.data.end()))
            << file << " " << r.type.ToString() << "/" << r.name.ToString() << "/" << r.language;
    }
    // The listing has one line for each resource. The loop above cannot notice a resource that
    // ReadPeResources missed; this count does.
    std::string listing = Capture("wrestool -l " + Quote(file.string()) + " 2>/dev/null");
    EXPECT_EQ(static_cast<size_t>(std::count(listing.begin(), listing.end(), '\n')), resources.size()) << listing;
}

TEST(PeTools, WrestoolReadsTheSameResources) {
    if (!HaveProgram("wrestool")) GTEST_SKIP() << "wrestool (icoutils) is not installed";
    fs::path dir = Scratch("pe-wrestool");
    for (const char* name : {"probe64.exe", "probe64-last.exe", "probe64-bare.exe", "probe32.exe"}) {
        fs::path written = dir / (std::string("with-data-") + name);
        WriteFile(written, WithData(test::PeFixture(name), Payload(70000)));
        // The untouched fixture is checked as well, which separates a reading error from one that
        // the rewrite introduced.
        ExpectWrestoolAgrees(test::PeFixtureDir() / name);
        ExpectWrestoolAgrees(written);
    }
    // Real programs with icons, menus, dialogs, string tables and version information.
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/notepad.exe",
                             "/usr/lib/x86_64-linux-gnu/wine/i386-windows/regedit.exe"}) {
        // A missing program file is passed over without failing or skipping the test.
        if (!fs::exists(path)) continue;
        ExpectWrestoolAgrees(path);
        fs::path written = dir / fs::path(path).filename();
        WriteFile(written, WithData(test::ReadFileBytes(path), Payload(5000)));
        ExpectWrestoolAgrees(written);
    }
}

TEST(PeTools, NmFindsTheMovedSymbolTable) {
    if (!HaveProgram("i686-w64-mingw32-nm")) GTEST_SKIP() << "i686-w64-mingw32-nm is not installed";
    fs::path file = Scratch("pe-nm") / "probe32.exe";
    WriteFile(file, WithData(test::PeFixture("probe32.exe"), Payload(30000)));
    // Error output is captured too, so a failure message shows what nm complained about. T marks a
    // global symbol in the code section, and nm reaches it through the file offset in the COFF
    // header, which must still fit after the rewrite.
    std::string symbols = Capture("i686-w64-mingw32-nm " + Quote(file.string()) + " 2>&1");
    EXPECT_NE(symbols.find("T _ProbeMain"), std::string::npos) << symbols;
}

// The version resource as windres decompiles it: the VALUE lines of its string table, and the fixed
// FILEVERSION and PRODUCTVERSION lines, in order.
std::vector<std::string> WindresVersionLines(const fs::path& file) {
    const std::string rc = Capture("x86_64-w64-mingw32-windres -i " + Quote(file.string()) + " -O rc 2>/dev/null");
    std::vector<std::string> lines;
    bool inVersion = false;
    for (size_t start = 0, end; start < rc.size(); start = end + 1) {
        end = rc.find('\n', start);
        if (end == std::string::npos) end = rc.size();
        std::string line = rc.substr(start, end - start);
        if (line.find(" VERSIONINFO") != std::string::npos) inVersion = true;
        if (line == "END") inVersion = false;
        line.erase(0, line.find_first_not_of(' '));
        if (inVersion && (line.starts_with("VALUE \"") || line.starts_with("FILEVERSION") ||
                          line.starts_with("PRODUCTVERSION")) && !line.starts_with("VALUE \"Translation\""))
            lines.push_back(line);
    }
    return lines;
}

std::string Narrow(const std::u16string& text) {
    std::string narrow;
    for (char16_t unit : text) narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return narrow;
}

std::string NumberText(const char* name, const pe::VersionNumber& number) {
    return std::string(name) + " " + std::to_string(number[0]) + ", " + std::to_string(number[1]) + ", " +
           std::to_string(number[2]) + ", " + std::to_string(number[3]);
}

std::vector<std::string> OurVersionLines(const pe::VersionInfo& info) {
    std::vector<std::string> lines = {NumberText("FILEVERSION", info.fixed.fileVersion),
                                      NumberText("PRODUCTVERSION", info.fixed.productVersion)};
    for (const auto& entry : info.strings)
        lines.push_back("VALUE \"" + Narrow(entry.name) + "\", \"" + Narrow(entry.value) + "\"");
    return lines;
}

// A version resource that Wine's resource compiler made, read by us and by windres alike; then the same
// program's version information made to name a product, which windres reads back with the stub's other
// values in place.
TEST(PeTools, WindresReadsVersionInformationAsWeDo) {
    const fs::path regedit = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/regedit.exe";
    if (!HaveProgram("x86_64-w64-mingw32-windres")) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    if (!fs::exists(regedit)) GTEST_SKIP() << regedit << " is not there";
    const auto image = test::ReadFileBytes(regedit);
    const auto version = FindPeResource(image, "#16", "#1");
    ASSERT_TRUE(version);
    const pe::VersionInfo original = pe::ReadVersionInfo(*version);
    EXPECT_EQ(OurVersionLines(original), WindresVersionLines(regedit));

    TSetupControl settings;
    settings.ProgramName = "Quillmate";
    settings.DisplayVersion = "3.1";
    settings.Publisher = "Quillmate Software";
    pe::PeResourceEditor editor(image);
    SetSetupVersionResource(editor, settings, 1252);
    const fs::path built = Scratch("pe-windres") / "setup.exe";
    WriteFile(built, editor.Write());
    pe::VersionInfo expected = original;
    expected.fixed.productVersion = {3, 1, 0, 0};
    expected.Set(u"CompanyName", u"Quillmate Software");
    expected.Set(u"FileDescription", u"Quillmate Setup");
    expected.Set(u"ProductName", u"Quillmate");
    expected.Set(u"ProductVersion", u"3.1");
    const auto lines = WindresVersionLines(built);
    EXPECT_EQ(lines, OurVersionLines(expected));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "VALUE \"FileDescription\", \"Quillmate Setup\""), lines.end());
}

std::string ExpectedProbeOutput(const std::vector<uint8_t>& data) {
    // The start value 0ul sets the type of the sum; a byte-sized one would wrap at 256. The bytes
    // 1, 2, 3 give "size=3 sum=6".
    unsigned long sum = std::accumulate(data.begin(), data.end(), 0ul);
    return "size=" + std::to_string(data.size()) + " sum=" + std::to_string(sum) + "\n";
}

// One fresh Wine prefix for the Wine checks, shut down at the end.
class PeWine : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!fs::exists(kWine)) return;
        dir_ = new fs::path(Scratch("pe-wine"));
    }
    static void TearDownTestSuite() {
        if (dir_ == nullptr) return;
        if (fs::exists(kWineServer)) std::system((Environment() + kWineServer + " -k >/dev/null 2>&1").c_str());
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (dir_ == nullptr) GTEST_SKIP() << kWine << " is not installed";
    }
    static std::string Environment() {
        return "WINEPREFIX=" + Quote((*dir_ / "prefix").string()) + " WINEDEBUG=-all ";
    }
    // The probe's output. Wine starting in a fresh prefix on a loaded machine has been seen to end at once
    // without a word (one CI run): a run that prints nothing is made once more, and what Wine said then
    // stands in the result, so that a failure shows it.
    static std::string RunProbe(const std::string& name, const std::vector<uint8_t>& image) {
        fs::path file = *dir_ / name;
        WriteFile(file, image);
        const fs::path errors = *dir_ / (name + ".stderr");
        const std::string command =
            Environment() + "timeout 300 " + kWine + " " + Quote(file.string()) + " 2>" + Quote(errors.string());
        std::string output = Capture(command);
        if (output.empty()) output = Capture(command);
        if (!output.empty()) return output;
        std::ifstream said(errors);
        return "(no output; wine said: " + std::string(std::istreambuf_iterator<char>(said), {}) + ")";
    }
    static fs::path* dir_;
};

fs::path* PeWine::dir_ = nullptr;

TEST_F(PeWine, RewrittenProgramsStartAndFindTheirResource) {
    // Baseline before any rewrite: the probe reports its built-in data, and the bare one reports
    // that it has no resource.
    EXPECT_EQ(RunProbe("original.exe", test::PeFixture("probe64.exe")), ExpectedProbeOutput(test::ProbeData()));
    EXPECT_EQ(RunProbe("bare.exe", test::PeFixture("probe64-bare.exe")), "missing\n");
    for (const char* name : {"probe64.exe", "probe64-last.exe", "probe64-bare.exe"}) {
        std::vector<uint8_t> payload = Payload(200000);
        std::vector<uint8_t> once = WithData(test::PeFixture(name), payload);
        EXPECT_EQ(RunProbe(std::string("once-") + name, once), ExpectedProbeOutput(payload)) << name;
        // Keeps the first 3000 of the 200000 bytes, so the second rewrite starts from an already
        // rewritten image and replaces a large resource with a small one.
        payload.resize(3000);
        std::vector<uint8_t> twice = WithData(once, payload);
        EXPECT_EQ(RunProbe(std::string("twice-") + name, twice), ExpectedProbeOutput(payload)) << name;
    }
}

}  // namespace
}  // namespace sp
