; The Windows installer. packaging/windows/pack runs
;   makensis -DSTAGE=DIR -DOUTFILE=FILE -DICON=FILE -DFILES=FILE -DSIZE_KB=N kinesis.nsi
; STAGE is the zip's folder, FILES the generated lists of its files and folders (in a fixed
; order, so that the installer is the same from build to build), SIZE_KB their size.
;
; It installs for all users under Program Files: the game writes nothing into its folder, so
; a folder that only an administrator may change is no obstacle, one copy serves every account,
; and a player's account cannot alter the game it starts. Silent: setup.exe /S [/DESKTOP]
; [/D=FOLDER]; the uninstaller takes /S as well.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!define NAME "Kinesis"
!define VERSION "0.01"
!define PUBLISHER "Kinesis maintainers"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kinesis"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kinesis"
InstallDirRegKey HKLM "${UNINST_KEY}" "InstallLocation"
; The stage's files carry the commit's time; the installed ones are given it too.
SetDateSave on

VIProductVersion 0.1.0.0
VIAddVersionKey /LANG=1033 ProductName "${NAME}"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileDescription "${NAME} ${VERSION} setup"
VIAddVersionKey /LANG=1033 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1033 LegalCopyright "Copyright 2026 ${PUBLISHER}, MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunGame
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; InstallFiles and RemoveFiles: one File or Delete line per file of the stage.
!include "${FILES}"

Section "Kinesis" SecGame
  SectionIn RO
  SetRegView 64
  SetShellVarContext all
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The game reads veri\ from its working folder: the shortcut starts it in the install
  ; folder (CreateShortcut takes the output folder as "Start in").
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Kinesis.lnk" "$INSTDIR\kinesis.exe" "" "$INSTDIR\kinesis.exe" 0

  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\kinesis.exe,0"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
SectionEnd

Section /o "Desktop shortcut" SecDesktop
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\Kinesis.lnk" "$INSTDIR\kinesis.exe" "" "$INSTDIR\kinesis.exe" 0
SectionEnd

Function .onInit
  SetRegView 64
  ; /DESKTOP asks for the desktop shortcut, which a silent install cannot tick.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DESKTOP" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecDesktop}
  ${EndIf}
FunctionEnd

Function RunGame
  SetOutPath "$INSTDIR"
  Exec '"$INSTDIR\kinesis.exe"'
FunctionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\Kinesis.lnk"
  Delete "$DESKTOP\Kinesis.lnk"
  !insertmacro RemoveFiles
  Delete "$INSTDIR\uninstall.exe"
  ; Only folders left empty go: a player's own files in the folder stay.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINST_KEY}"
SectionEnd
