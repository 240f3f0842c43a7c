; The Windows installer. packaging/windows/pack runs
;   makensis -DSTAGE=DIR -DOUTFILE=FILE -DICON=FILE -DFILES=FILE -DSIZE_KB=N kinesis.nsi
; STAGE is the zip's folder, FILES the generated lists of its files and folders (in a fixed
; order, so that the installer is the same from build to build), SIZE_KB their size.
;
; It installs for all users under Program Files: the game writes nothing into its folder, so
; a folder that only an administrator may change is no obstacle, one copy serves every account,
; and a player's account cannot alter the game it starts. Silent: setup.exe /S [/DESKTOP]
; [/D=FOLDER]; the uninstaller takes /S as well.
;
; Neither writes anything while the game of the installation runs (a running exe cannot be
; replaced or deleted, so the result would be half old, half new): each asks for it to be
; closed, with Retry and Cancel, and a silent run stops with exit code 2. An installation
; found in another folder is removed by its own uninstaller before the new one is written.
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
; The outermost folder above the install folder that the setup made, if any: the uninstaller
; removes the folders up to it when they are left empty.
!define MADE_FOLDER_VALUE "CreatedFolder"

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

Var OldDir
Var MadeFolder

; WaitForGameClosed FOLDER: returns once no kinesis.exe of FOLDER runs; aborts when the player
; (or a silent run) cancels. A running exe is mapped by its process, and the system refuses
; to open it for writing while it is (ERROR_SHARING_VIOLATION, 32); every other share is
; allowed, so a reader such as a virus scanner does not count.
!macro WAIT_FOR_GAME_CLOSED UN CANCELLED
Function ${UN}WaitForGameClosed
  Exch $R0
  Push $R1
  Push $R2
  retry:
    System::Call 'kernel32::CreateFileW(w "$R0\kinesis.exe", i 0x40000000, i 7, p 0, i 3, i 0x80, p 0) p.R1 ?e'
    Pop $R2
    ${If} $R1 P<> -1
      System::Call 'kernel32::CloseHandle(p R1)'
    ${ElseIf} $R2 = 32
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Kinesis is running from $R0.$\r$\n$\r$\nClose the game, then choose Retry. \
        ${CANCELLED}" /SD IDCANCEL IDRETRY retry
      DetailPrint "Kinesis is running from $R0: nothing was changed."
      Abort
    ${EndIf}
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro WAIT_FOR_GAME_CLOSED "" "Cancel leaves everything as it is."
!insertmacro WAIT_FOR_GAME_CLOSED "un." "Cancel leaves Kinesis installed."

; The installation that the key names in another folder, removed by its own uninstaller, run
; from a copy so that it can delete itself and its folder, and waited for.
Function RemoveOldInstall
  ${IfNot} ${FileExists} "$OldDir\uninstall.exe"
    Return
  ${EndIf}
  DetailPrint "Removing the installation in $OldDir"
  InitPluginsDir
  CopyFiles /SILENT "$OldDir\uninstall.exe" "$PLUGINSDIR\old-uninstall.exe"
  ClearErrors
  ExecWait '"$PLUGINSDIR\old-uninstall.exe" /S _?=$OldDir' $R0
  ${If} ${Errors}
  ${OrIf} $R0 <> 0
    MessageBox MB_OK|MB_ICONSTOP "The installation in $OldDir could not be removed." /SD IDOK
    Abort
  ${EndIf}
FunctionEnd

; MadeFolder := the outermost folder above $INSTDIR that does not exist yet ("" for none).
Function FindFoldersToMake
  StrCpy $MadeFolder ""
  StrCpy $R0 $INSTDIR
  ${Do}
    ${GetParent} $R0 $R0
    ${If} $R0 == ""
    ${OrIf} ${FileExists} "$R0\*.*"
      ${Break}
    ${EndIf}
    StrCpy $MadeFolder $R0
  ${Loop}
FunctionEnd

Section "Kinesis" SecGame
  SectionIn RO
  SetRegView 64
  SetShellVarContext all
  ; Nothing is written before the game is closed, here and in an older installation.
  Push $INSTDIR
  Call WaitForGameClosed
  ReadRegStr $OldDir HKLM "${UNINST_KEY}" "InstallLocation"
  ReadRegStr $MadeFolder HKLM "${UNINST_KEY}" "${MADE_FOLDER_VALUE}"
  ${If} $OldDir != ""
  ${AndIf} $OldDir != $INSTDIR
    Push $OldDir
    Call WaitForGameClosed
    Call RemoveOldInstall
  ${EndIf}
  ; Installed again into its own folder, the folders made then are still the ones to remove.
  ${If} $OldDir != $INSTDIR
    Call FindFoldersToMake
  ${EndIf}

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
  ${If} $MadeFolder != ""
    WriteRegStr HKLM "${UNINST_KEY}" "${MADE_FOLDER_VALUE}" "$MadeFolder"
  ${Else}
    DeleteRegValue HKLM "${UNINST_KEY}" "${MADE_FOLDER_VALUE}"
  ${EndIf}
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
  ; An installation that has the desktop shortcut keeps it.
  SetShellVarContext all
  ${If} ${FileExists} "$DESKTOP\Kinesis.lnk"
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
  Push $INSTDIR
  Call un.WaitForGameClosed
  ; The key and the shortcuts belong to this folder's installation unless the key names
  ; another one.
  ReadRegStr $OldDir HKLM "${UNINST_KEY}" "InstallLocation"
  ReadRegStr $MadeFolder HKLM "${UNINST_KEY}" "${MADE_FOLDER_VALUE}"
  ${If} $OldDir == ""
  ${OrIf} $OldDir == $INSTDIR
    Delete "$SMPROGRAMS\Kinesis.lnk"
    Delete "$DESKTOP\Kinesis.lnk"
  ${EndIf}
  !insertmacro RemoveFiles
  Delete "$INSTDIR\uninstall.exe"
  ; Only folders left empty go: a player's own files in the folder stay.
  RMDir "$INSTDIR"
  ${If} $OldDir == $INSTDIR
    ; The folders the setup made above it, innermost first, while they are empty.
    ${If} $MadeFolder != ""
      StrCpy $R0 $INSTDIR
      ${Do}
        ${GetParent} $R0 $R0
        ${If} $R0 == ""
          ${Break}
        ${EndIf}
        ClearErrors
        RMDir $R0
        ${If} ${Errors}
        ${OrIf} $R0 == $MadeFolder
          ${Break}
        ${EndIf}
      ${Loop}
    ${EndIf}
    DeleteRegKey HKLM "${UNINST_KEY}"
  ${ElseIf} $OldDir == ""
    DeleteRegKey HKLM "${UNINST_KEY}"
  ${EndIf}
SectionEnd
