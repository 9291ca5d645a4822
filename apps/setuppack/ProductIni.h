#pragma once
// A product file (PRODUCT.ini) read and checked: what `setuppack build` makes a setup program from.
//
//   [Setup]  the settings of the setup under their own names (format/SetupSettingsIni.h; Booleans 0/1
//            or False/True, CreatedFile= once per file); ProgramName and ExeName must be given and not
//            empty, and the values must make a working setup (ProductSettingsChecks.h: ProgramName a
//            file name, TargetPath "%\Folder", created files Windows names, ExeName with backslashes
//            and not the uninstaller). Left out, CaptionName is ProgramName, TargetPath
//            "%\<ProgramName>", AccountText is built from ProgramName, RegisterExt is False and there
//            are no created files (the compiled-in ones are Norvane's); EstimatedSize is not given
//            here: the build computes it.
//            CodePage= (the builder's own key, not a setting): the Windows code page that the setup's
//            texts and entry names are written in, 874 or 1250 to 1258 (default 1252). The product file
//            is UTF-8; every setting and every entry name is converted, and one that the code page
//            cannot hold stops the build at its line (an entry name at the Source= line that adds it).
//   [Files]  Method=  non, rle, lzh or lh5 (default lzh), at most once;
//            Bin=     a folder relative to the product file, for which "{bin}" stands in Source= lines
//                     (the place the Windows build puts its programs); --bin overrides it;
//            Source=  one or more, in archive order: a file (stored under its own name) or a directory
//                     (every file below it, sorted, under its relative name with backslashes), relative
//                     to the product file's folder.
//
// A UTF-8 byte order mark at the start is skipped. Every fault raises EIniLine naming the file and line: an unknown section or key, a setting the setup
// would not read, a missing ProgramName or ExeName, a source that does not exist or adds no file, two
// files under one entry name, a file named as the setup's own install.log or Backup folder in the
// destination, and a payload without the file ExeName names.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/setuppack/InputFiles.h"
#include "format/SetupCtl.h"

namespace sp {

struct ProductFileOptions {
    std::string bin;      // overrides Bin= when not empty (relative to the current directory)
    std::string exclude;  // a file never to add (the setup program being written)
};

struct Product {
    TSetupControl settings;
    std::string settingsIni;  // the settings as the setup reads them from its resource
    uint8_t method = 0;
    std::vector<InputFile> files;  // in archive order
    int codePage = kDefaultCodePage;  // of the settings and the entry names
    bool hasUninstaller = false;   // an entry UNNORV.EXE, which the setup puts into the Windows directory
};

// Reads the product file at path; sources are found relative to its folder.
Product ReadProductFile(const std::string& path, const ProductFileOptions& options);
// The same over text already read; fileName is used in messages, baseDir resolves relative sources.
Product ParseProductFile(const std::string& fileName, const std::string& text, const std::string& baseDir,
                         const ProductFileOptions& options);

}  // namespace sp
