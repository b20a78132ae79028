; The Zorvane installer for a till: the server, its launcher and marker, shortcuts and an
; uninstaller; the virtual printer only as an unselected demo component.
; scripts/package builds it:
;   makensis /DVERSION=x.y.z /DPROGRAMS=<folder of the programs> /DREADME=<CITESTE.txt>
;            /DOUTFILE=<setup.exe> zorvane.nsi
; Silent: setup.exe /S [/DEMO] [/STARTUP] [/D=C:\folder] (/D last, without quotes).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!macro Required NAME
  !ifndef ${NAME}
    !error "scripts/package passes /D${NAME}=..."
  !endif
!macroend
!insertmacro Required VERSION
!insertmacro Required PROGRAMS
!insertmacro Required README
!insertmacro Required OUTFILE

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorvane"
!define APP_KEY "Software\Zorvane"

Name "Zorvane ${VERSION}"
OutFile "${OUTFILE}"
; The server writes its configuration, folders and log beside itself: a folder it may
; write to, not Program Files.
InstallDir "C:\Zorvane"
InstallDirRegKey HKLM "${APP_KEY}" "InstallDir"
RequestExecutionLevel admin
BrandingText "Zorvane ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1048 "ProductName" "Zorvane"
VIAddVersionKey /LANG=1048 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1048 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1048 "FileDescription" "Instalare Zorvane ${VERSION}"
VIAddVersionKey /LANG=1048 "CompanyName" "Zorvane"
VIAddVersionKey /LANG=1048 "LegalCopyright" "Copyright (C) Zorvane"

!define MUI_ICON "..\zorvane.ico"
!define MUI_UNICON "..\zorvane.ico"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Romanian"

; Pushes 1 when the file exists and a running program holds it (Windows refuses to
; open a running program's image for writing), 0 otherwise.
!macro PushInUse FILE
  ${If} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $0 "${FILE}" a
    ${If} ${Errors}
      Push 1
    ${Else}
      FileClose $0
      Push 0
    ${EndIf}
  ${Else}
    Push 0
  ${EndIf}
!macroend

; zorvane.exe, pellwick.exe and the demo printer's library: one that is running (or
; loaded by the server) is replaced at the next restart of the computer.
!macro InstallProgram NAME
  !insertmacro PushInUse "$INSTDIR\${NAME}"
  Pop $1
  ${If} $1 == 1
    File "/oname=${NAME}.nou" "${PROGRAMS}\${NAME}"
    Rename /REBOOTOK "$INSTDIR\${NAME}.nou" "$INSTDIR\${NAME}"
    DetailPrint "${NAME} ruleaza: se inlocuieste la repornirea calculatorului."
  ${Else}
    File "${PROGRAMS}\${NAME}"
  ${EndIf}
!macroend

Section "Zorvane" SecServer
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; A running server holds its image: the new one waits beside it as the server's own
  ; update, which the server applies when it starts next.
  !insertmacro PushInUse "$INSTDIR\zorvane.dat"
  Pop $1
  ${If} $1 == 1
    File "/oname=zorvaneupdate.dat" "${PROGRAMS}\zorvane.dat"
    DetailPrint "Serverul ruleaza: versiunea noua se aplica la urmatoarea pornire a serverului."
  ${Else}
    ; An older update left waiting would otherwise replace this image at the next start.
    Delete "$INSTDIR\zorvaneupdate.dat"
    File "${PROGRAMS}\zorvane.dat"
  ${EndIf}
  !insertmacro InstallProgram zorvane.exe
  !insertmacro InstallProgram pellwick.exe
  File "/oname=CITESTE.txt" "${README}"
  ; No Zorvane.ini here: the server writes its template at the first start, and an
  ; installation over an existing one keeps the technician's settings.

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${APP_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Zorvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Zorvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zorvane.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; The shortcuts start in $INSTDIR (the output path): the server's working folder is
  ; the folder it is started in.
  CreateDirectory "$SMPROGRAMS\Zorvane"
  CreateShortCut "$SMPROGRAMS\Zorvane\Zorvane.lnk" "$INSTDIR\zorvane.exe"
  CreateShortCut "$SMPROGRAMS\Zorvane\Citeste.lnk" "$INSTDIR\CITESTE.txt"
SectionEnd

Section /o "Pornire odată cu Windows" SecStartup
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMSTARTUP\Zorvane.lnk" "$INSTDIR\zorvane.exe"
SectionEnd

; Never on a till with a real printer: it answers Zfpcom.ZekaFP in place of the
; vendor's library.
Section /o "Demo: imprimanta virtuală (fără imprimantă fiscală)" SecDemo
  SetOutPath "$INSTDIR"
  !insertmacro InstallProgram zfpcom.dll
  ClearErrors
  RegDLL "$INSTDIR\zfpcom.dll"
  ${If} ${Errors}
    DetailPrint "Imprimanta virtuală nu s-a putut înregistra."
    SetErrorLevel 2
  ${EndIf}
SectionEnd

; What an earlier installation had and this one leaves out goes away.
Section "-Cleanup"
  ${IfNot} ${SectionIsSelected} ${SecStartup}
    Delete "$SMSTARTUP\Zorvane.lnk"
  ${EndIf}
  ${IfNot} ${SectionIsSelected} ${SecDemo}
  ${AndIf} ${FileExists} "$INSTDIR\zfpcom.dll"
    UnRegDLL "$INSTDIR\zfpcom.dll"
    Delete /REBOOTOK "$INSTDIR\zfpcom.dll"
  ${EndIf}
SectionEnd

Function .onInit
  SetShellVarContext all
  ; An installation over an earlier one keeps its choices unless told otherwise.
  ${If} ${FileExists} "$SMSTARTUP\Zorvane.lnk"
    !insertmacro SelectSection ${SecStartup}
  ${EndIf}
  ReadRegStr $0 HKLM "${APP_KEY}" "InstallDir"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\zfpcom.dll"
    !insertmacro SelectSection ${SecDemo}
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/STARTUP" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecStartup}
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/DEMO" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecDemo}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

; Removes the programs and shortcuts; the configuration, map files, receipt folders,
; archives, log and printer state stay for a later installation.
Section "Uninstall"
  ${If} ${FileExists} "$INSTDIR\zfpcom.dll"
    UnRegDLL "$INSTDIR\zfpcom.dll"
    Delete /REBOOTOK "$INSTDIR\zfpcom.dll"
  ${EndIf}
  Delete /REBOOTOK "$INSTDIR\zorvane.exe"
  Delete /REBOOTOK "$INSTDIR\zorvane.dat"
  Delete /REBOOTOK "$INSTDIR\pellwick.exe"
  Delete "$INSTDIR\zorvaneupdate.dat"
  Delete "$INSTDIR\update.cmd"
  Delete "$INSTDIR\zorvane.exe.nou"
  Delete "$INSTDIR\pellwick.exe.nou"
  Delete "$INSTDIR\zfpcom.dll.nou"
  Delete "$INSTDIR\CITESTE.txt"
  Delete "$SMPROGRAMS\Zorvane\Zorvane.lnk"
  Delete "$SMPROGRAMS\Zorvane\Citeste.lnk"
  RMDir "$SMPROGRAMS\Zorvane"
  Delete "$SMSTARTUP\Zorvane.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${APP_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when nothing of the data is left.
  RMDir "$INSTDIR"
SectionEnd
