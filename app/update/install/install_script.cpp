/*
 * Builds the batch text that outlives the program, installs the package after it has ended and
 * then removes it.
 */
#include "app/update/install/install_script.h"

namespace velmora {

std::string installScriptText() {
  static const char* const kLines[] = {
      "@echo off",
      "setlocal",
      "set PID=%~1",
      "set SETUP=%~2",
      "set EXE=%~3",
      "set START=%~4",
      "set GRENZE=%~5",
      "set I=0",
      "",
      ":warten",
      "tasklist /FI \"PID eq %PID%\" /NH 2>nul | find \"%PID%\" >nul",
      "if errorlevel 1 goto beendet",
      "set /a I+=20",
      "if not \"%GRENZE%\"==\"0\" if %I% GTR %GRENZE% goto aufgeben",
      "timeout /t 2 /nobreak >nul",
      "goto warten",
      "",
      ":aufgeben",
      "del /q \"%SETUP%\" 2>nul",
      "exit /b 1",
      "",
      ":beendet",
      "rem /SILENT zeigt einen Fortschrittsbalken, aber keine Fragen.",
      "rem /NORESTART, weil wir selbst neu starten.",
      "\"%SETUP%\" /SILENT /NORESTART /SUPPRESSMSGBOXES",
      "del /q \"%SETUP%\" 2>nul",
      "if /i \"%START%\"==\"ja\" start \"\" \"%EXE%\"",
      "exit /b 0",
  };
  std::string text;
  for (const char* line : kLines) text.append(line).append("\n");
  return text;
}

}  // namespace velmora
