; The Windows installer of Corvane: a per-user install without administrator rights, by default
; into $LOCALAPPDATA\Programs\Corvane. Built by scripts/windows/make-packages.sh, which defines
;   VERSION     the program's version, e.g. 1.1
;   VI_VERSION  the same as four numbers for the installer's version resource, e.g. 1.1.0.0
;   STAGE       the staged folder (Corvane.exe, corvane-cli.exe, libraries, Report/, licenses/, ...)
;   FILE_LIST   an include written from the stage with the macros StageInstallFiles and
;               StageRemoveFiles, so that uninstalling removes exactly the files installed
;   OUTFILE     the installer to write
; Switches: /S silent, /DESKTOP also makes the desktop shortcut, /D=FOLDER the folder (last; taken
; quoted too).
; See docs/windows.md for what is installed and registered and what uninstalling keeps.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include StrFunc.nsh
${StrStr}
${StrLoc}

!define DISPLAY_NAME "Corvane 回弹数据分析"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvane"
!define CLASSES "Software\Classes"
!define FILE_EXTS "Software\Microsoft\Windows\CurrentVersion\Explorer\FileExts"
!define PROJECT_PROGID "Corvane.Project"
!define INSTRUMENT_PROGID "Corvane.Q31"
!define START_MENU_LINK "$SMPROGRAMS\${DISPLAY_NAME}.lnk"
!define DESKTOP_LINK "$DESKTOP\${DISPLAY_NAME}.lnk"
; The program tells an installed copy (settings in %APPDATA%\Corvane) from an unpacked zip by it.
!define MARKER "installed"

!include "${FILE_LIST}"

Name "${DISPLAY_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Corvane"
; An upgrade goes where the installed version is, unless /D= or the directory page says otherwise.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Corvane ${VERSION}"

!define MUI_ICON "${STAGE}/corvane.ico"
!define MUI_UNICON "${STAGE}/corvane.ico"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Corvane.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VI_VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "Corvane"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "Corvane"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${DISPLAY_NAME} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "Corvane"

Section "Corvane" SecProgram
  SectionIn RO
  Call RemovePreviousVersion
  !insertmacro StageInstallFiles
  SetOutPath "$INSTDIR"
  FileOpen $0 "$INSTDIR\${MARKER}" w
  FileWrite $0 "installed by the Corvane installer$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "${START_MENU_LINK}" "$INSTDIR\Corvane.exe" "" "$INSTDIR\corvane.ico" 0
  Call RegisterFileTypes
  Call RegisterUninstaller
SectionEnd

Section /o "桌面快捷方式" SecDesktop
  SetOutPath "$INSTDIR"
  CreateShortcut "${DESKTOP_LINK}" "$INSTDIR\Corvane.exe" "" "$INSTDIR\corvane.ico" 0
SectionEnd

Section "Uninstall"
  !insertmacro StageRemoveFiles
  Delete "$INSTDIR\${MARKER}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${START_MENU_LINK}"
  Delete "${DESKTOP_LINK}"
  Call un.UnregisterFileTypes
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; The files of a running Corvane can be neither replaced nor removed (Windows keeps a running
; program's files locked): ask for it to be closed, or stop with exit code 2 before anything has
; changed. A silent install or uninstall stops at once.
!macro EnsureClosed PROGRAM
  ${DoWhile} ${FileExists} "${PROGRAM}"
    ClearErrors
    FileOpen $R0 "${PROGRAM}" a
    ${IfNot} ${Errors}
      FileClose $R0
      ${Break}
    ${EndIf}
    ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Corvane 正在运行，请先关闭它，然后重试。$\r$\n${PROGRAM}" /SD IDCANCEL IDCANCEL`
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Loop}
!macroend
!macro EnsureProgramsClosed FOLDER
  !insertmacro EnsureClosed "${FOLDER}\Corvane.exe"
  !insertmacro EnsureClosed "${FOLDER}\corvane-cli.exe"
!macroend

Function un.onInit
  !insertmacro EnsureProgramsClosed "$INSTDIR"
FunctionEnd

Function .onInit
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    !insertmacro EnsureProgramsClosed "$0"
  ${EndIf}
  ${GetParameters} $0
  ; NSIS takes /D= only unquoted and ignores a quoted one ("/D=C:\a b", as Wine and PowerShell pass a
  ; folder with spaces), which would install into the default folder without a word.
  ${StrStr} $1 $0 '"/D='
  ${If} $1 != ""
    StrCpy $1 $1 "" 4
    ${StrLoc} $2 $1 '"' ">"
    ${If} $2 != ""
      StrCpy $1 $1 $2
    ${EndIf}
    StrCpy $INSTDIR $1
  ${EndIf}
  ; The desktop shortcut is off unless asked for with /DESKTOP (or ticked on the components page);
  ; an upgrade keeps the one an earlier install made.
  ClearErrors
  ${GetOptions} $0 "/DESKTOP" $1
  ${IfNot} ${Errors}
  ${OrIf} ${FileExists} "${DESKTOP_LINK}"
    !insertmacro SelectSection ${SecDesktop}
  ${EndIf}
FunctionEnd

; One Corvane per user: the installed version is uninstalled first, wherever it is, by its own
; uninstaller (so exactly its files go), which leaves the user's data in %APPDATA%\Corvane.
Function RemovePreviousVersion
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\Uninstall.exe"
    DetailPrint "卸载已安装的版本：$0"
    ExecWait '"$0\Uninstall.exe" /S _?=$0'
    ; Run in place (_?=), the uninstaller cannot delete itself.
    Delete "$0\Uninstall.exe"
    RMDir "$0"
  ${EndIf}
FunctionEnd

Function RegisterUninstaller
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${DISPLAY_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Corvane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\corvane.ico"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, of the program's files alone (the folder may hold other things after /D=).
  SectionGetSize ${SecProgram} $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
FunctionEnd

!macro RegisterProgId PROGID DESCRIPTION
  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "${DESCRIPTION}"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\corvane.ico"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\Corvane.exe" "%1"'
!macroend

Function RegisterFileTypes
  !insertmacro RegisterProgId "${INSTRUMENT_PROGID}" "回弹仪数据文件"
  WriteRegStr HKCU "${CLASSES}\.Q31" "" "${INSTRUMENT_PROGID}"
  WriteRegStr HKCU "${CLASSES}\.Q31\OpenWithProgids" "${INSTRUMENT_PROGID}" ""
  ; Other programs use .prj too (map projections, IDE projects): Corvane is always offered under
  ; "Open with", and made the default only where no program owns .prj yet: no default for this
  ; user or for the machine (the two halves of HKCR, read one by one since Wine's HKCR shows only
  ; the machine's) and no choice the user made in Explorer.
  !insertmacro RegisterProgId "${PROJECT_PROGID}" "Corvane 工程文件"
  WriteRegStr HKCU "${CLASSES}\.prj\OpenWithProgids" "${PROJECT_PROGID}" ""
  ReadRegStr $0 HKCU "${CLASSES}\.prj" ""
  ReadRegStr $1 HKLM "${CLASSES}\.prj" ""
  ReadRegStr $2 HKCU "${FILE_EXTS}\.prj\UserChoice" "ProgId"
  ${If} "$0$1$2" == ""
    WriteRegStr HKCU "${CLASSES}\.prj" "" "${PROJECT_PROGID}"
  ${EndIf}
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
FunctionEnd

; Takes Corvane's ProgID off an extension: its Open-with entry, the default only while it is still
; Corvane's, and the extension's key only when nothing else is left in it.
!macro UnregisterExtension EXTENSION PROGID
  DeleteRegValue HKCU "${CLASSES}\${EXTENSION}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "${CLASSES}\${EXTENSION}\OpenWithProgids"
  ReadRegStr $0 HKCU "${CLASSES}\${EXTENSION}" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue HKCU "${CLASSES}\${EXTENSION}" ""
  ${EndIf}
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "${CLASSES}\${EXTENSION}"
  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
!macroend

Function un.UnregisterFileTypes
  !insertmacro UnregisterExtension ".Q31" "${INSTRUMENT_PROGID}"
  !insertmacro UnregisterExtension ".prj" "${PROJECT_PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
FunctionEnd
