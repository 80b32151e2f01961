// The replacer scripts of the desktop update. Each waits for the app to quit, swaps the app's files for
// the unpacked archive (keeping a backup to put back when the swap fails) and starts the app again,
// updated or not. The archive was checked (SHA-256 and release signature) before the script was
// started; the scripts still refuse archives whose names leave the folder.
#include "shell/main.h"

// The script returned here for Linux and macOS polls the app's process id up to 120 times, half a
// second apart, so it goes on after about 60 seconds even if the process still answers. Its checks
// come in a fixed order: names_ok reads the archive's listing before anything is unpacked, and
// links_ok walks the unpacked tree before anything reaches the app's folder. Once the work folders
// exist, both branches end by starting whatever then stands at the target. The archive is deleted
// only after a successful swap.
QString Main::_replacer_sh() {
    // The text begins right after the opening parenthesis because "#!" counts only as the very
    // first bytes of a script. On macOS the whole bundle is renamed aside and renamed back if the
    // new one cannot move in. On Linux the loops over $list read a here-document, not a pipe: a
    // piped loop may run in a subshell, where saved=0 or copied=0 would be lost. A restore first
    // removes each listed name, so entries new in the archive do not stay behind.
    return QStringLiteral(R"SH(#!/bin/sh
# Arguments: the platform key ("linux" or "macos"), the app's process id, the archive, the app's folder
# (on macOS its bundle) and the log.
key=$1
pid=$2
archive=$3
target=$4
log=$5
exec >>"$log" 2>&1
echo "$(date '+%Y-%m-%dT%H:%M:%S') start $key $target"

n=0
while kill -0 "$pid" 2>/dev/null && [ "$n" -lt 120 ]; do
  sleep 0.5
  n=$((n + 1))
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-update-XXXXXX") || exit 1

# No name in the archive is absolute or has a ".." part.
names_ok() {
  if [ "$key" = macos ]; then
    names=$(zipinfo -1 "$archive") || return 1
  else
    names=$(tar -tzf "$archive") || return 1
  fi
  if printf '%s\n' "$names" | grep -Eq '(^/|(^|/)\.\.(/|$))'; then
    return 1
  fi
  return 0
}

# Every link in the unpacked tree points inside it.
links_ok() {
  root=$(cd "$work" && pwd -P) || return 1
  bad=$(find "$work" -type l | while IFS= read -r l; do
    t=$(readlink -f -- "$l") || { echo x; continue; }
    case "$t" in
      "$root" | "$root"/*) ;;
      *) echo x ;;
    esac
  done)
  [ -z "$bad" ]
}

if [ "$key" = macos ]; then
  if names_ok && ditto -x -k "$archive" "$work" && links_ok; then
    new=""
    for e in "$work"/*.app; do
      if [ -d "$e" ]; then
        new=$e
        break
      fi
    done
    if [ -z "$new" ]; then
      echo "error: extract"
    else
      old="$target.old-$$"
      if ! mv "$target" "$old"; then
        echo "error: move old"
      elif ! mv "$new" "$target"; then
        mv "$old" "$target"
        echo "error: move"
      else
        rm -rf "$old"
        rm -f "$archive"
        echo "done"
      fi
    fi
  else
    echo "error: extract"
  fi
  rm -rf "$work"
  open "$target"
  exit 0
fi

backup=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-backup-XXXXXX") || {
  rm -rf "$work"
  exit 1
}

# The archive's top-level entries, one per line after "--".
entries() {
  for e in "$work"/* "$work"/.[!.]* "$work"/..?*; do
    if [ -e "$e" ] || [ -L "$e" ]; then
      printf '%s\n' "${e##*/}"
    fi
  done
}

if names_ok && tar -xzf "$archive" -C "$work" --no-same-owner && links_ok; then
  list=$(entries)
  saved=1
  # Folders too: a Qt deployment has its plugin folders.
  while IFS= read -r name; do
    [ -n "$name" ] || continue
    if [ -e "$target/$name" ] || [ -L "$target/$name" ]; then
      cp -pPR -- "$target/$name" "$backup/" || saved=0
    fi
  done <<EOF_LIST
$list
EOF_LIST
  if [ "$saved" != 1 ]; then
    echo "error: backup"
  else
    copied=1
    while IFS= read -r name; do
      [ -n "$name" ] || continue
      cp -pPR -- "$work/$name" "$target/" || {
        copied=0
        break
      }
    done <<EOF_LIST
$list
EOF_LIST
    if [ "$copied" = 1 ]; then
      chmod +x "$target/Quorvel.x86_64" "$target/quorvel-link" 2>/dev/null
      rm -f "$archive"
      echo "done"
    else
      while IFS= read -r name; do
        [ -n "$name" ] || continue
        rm -rf -- "${target:?}/$name"
        if [ -e "$backup/$name" ] || [ -L "$backup/$name" ]; then
          cp -pPR -- "$backup/$name" "$target/"
        fi
      done <<EOF_LIST
$list
EOF_LIST
      echo "error: copy (restored)"
    fi
  fi
else
  echo "error: extract"
fi
rm -rf "$work" "$backup"
cd "$target" && nohup ./Quorvel.x86_64 >/dev/null 2>&1 &
exit 0
)SH");
}

// The Windows script follows the same plan but must also deal with locked files, since a running
// program cannot be overwritten there. It stops quorvel-link processes started from the app's
// folder, and it tries each top-level entry up to 20 times, half a second apart, before it throws.
// A throw inside the outer try lands in one catch, which logs the message and copies the backup
// over the folder. The cleanup and the restart stand after that catch, so they follow both
// outcomes.
QString Main::_replacer_ps1() {
    return QStringLiteral(R"PS(param(
  [int]$AppPid,
  [string]$Archive,
  [string]$Dir,
  [string]$Log
)
function Write-Log([string]$Message) {
  Add-Content -LiteralPath $Log -Value ((Get-Date -Format 'yyyy-MM-ddTHH:mm:ss') + ' ' + $Message)
}
Write-Log ('start ' + $Dir)
for ($i = 0; $i -lt 120; $i++) {
  if (-not (Get-Process -Id $AppPid -ErrorAction SilentlyContinue)) { break }
  Start-Sleep -Milliseconds 500
}
$full = [System.IO.Path]::GetFullPath($Dir).TrimEnd('\') + '\'
Get-Process -Name 'quorvel-link' -ErrorAction SilentlyContinue | Where-Object {
  $_.Path -and ([System.IO.Path]::GetFullPath($_.Path)).StartsWith($full, [System.StringComparison]::OrdinalIgnoreCase)
} | Stop-Process -Force -ErrorAction SilentlyContinue
$tmp = [System.IO.Path]::GetTempPath()
$work = Join-Path $tmp ('quorvel-update-' + [guid]::NewGuid())
$backup = Join-Path $tmp ('quorvel-backup-' + [guid]::NewGuid())
New-Item -ItemType Directory -Path $work, $backup | Out-Null
try {
  Add-Type -AssemblyName System.IO.Compression.FileSystem
  $zip = [System.IO.Compression.ZipFile]::OpenRead($Archive)
  try {
    $root = [System.IO.Path]::GetFullPath($work).TrimEnd('\') + '\'
    foreach ($entry in $zip.Entries) {
      $dest = [System.IO.Path]::GetFullPath((Join-Path $work $entry.FullName))
      if (-not $dest.StartsWith($root, [System.StringComparison]::OrdinalIgnoreCase)) {
        throw ('bad name in archive: ' + $entry.FullName)
      }
    }
  } finally { $zip.Dispose() }
  [System.IO.Compression.ZipFile]::ExtractToDirectory($Archive, $work)
  $top = Get-ChildItem -LiteralPath $work -Force
  foreach ($item in $top) {
    $old = Join-Path $Dir $item.Name
    if (Test-Path -LiteralPath $old) { Copy-Item -LiteralPath $old -Destination $backup -Recurse -Force }
  }
  foreach ($item in $top) {
    $ok = $false
    for ($try = 0; $try -lt 20 -and -not $ok; $try++) {
      try {
        Copy-Item -LiteralPath $item.FullName -Destination $Dir -Recurse -Force -ErrorAction Stop
        $ok = $true
      } catch { Start-Sleep -Milliseconds 500 }
    }
    if (-not $ok) { throw ('copy failed: ' + $item.Name) }
  }
  Remove-Item -LiteralPath $Archive -Force -ErrorAction SilentlyContinue
  Write-Log 'done'
} catch {
  Write-Log ('error: ' + $_.Exception.Message)
  Get-ChildItem -LiteralPath $backup -Force -ErrorAction SilentlyContinue | ForEach-Object {
    Copy-Item -LiteralPath $_.FullName -Destination $Dir -Recurse -Force -ErrorAction SilentlyContinue
  }
  Write-Log 'restored'
}
Remove-Item -LiteralPath $work, $backup -Recurse -Force -ErrorAction SilentlyContinue
Start-Process -FilePath (Join-Path $Dir 'Quorvel.exe') -WorkingDirectory $Dir
)PS");
}
