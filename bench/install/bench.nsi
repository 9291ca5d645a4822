; The install benchmark's NSIS installer, 64-bit: the payload folder's files below $INSTDIR (given by
; /D=), an uninstaller, the uninstall entry and one shortcut in the Programs menu, which is what the
; benchmark's setup.exe does too. It runs silently only.
;   makensis -DCOMPRESSOR=zlib|lzma -DPAYLOAD=FOLDER -DOUTFILE=FILE bench.nsi
!ifndef COMPRESSOR
  !error "define COMPRESSOR (zlib or lzma)"
!endif
!ifndef PAYLOAD
  !error "define PAYLOAD (the folder to install)"
!endif
!ifndef OUTFILE
  !error "define OUTFILE (the installer to write)"
!endif

Target amd64-unicode
SetCompressor ${COMPRESSOR}
Name "InstallBench"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\InstallBench"
RequestExecutionLevel admin
SilentInstall silent
SilentUnInstall silent

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\InstallBench"

Section
  SetOutPath "$INSTDIR"
  File /r "${PAYLOAD}/*"
  WriteUninstaller "$INSTDIR\uninst.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "InstallBench"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninst.exe"'
  CreateShortCut "$SMPROGRAMS\InstallBench.lnk" "$INSTDIR\Norvane.exe"
SectionEnd

Section Uninstall
  Delete "$SMPROGRAMS\InstallBench.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  RMDir /r "$INSTDIR"
SectionEnd
