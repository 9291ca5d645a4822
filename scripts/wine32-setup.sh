#!/usr/bin/env bash
# Sets up, once per machine, a 32-bit Wine for the shipped 32-bit programs, from Debian packages only and
# without installing anything for i386 system-wide. This kernel runs no 32-bit programs and Debian 12's
# Wine has no WoW64, so the 32-bit Wine runs under qemu's user-mode emulation:
#   - qemu-user from bookworm-backports (bookworm's own 7.2 lacks MAP_FIXED_NOREPLACE, which Wine's
#     loader needs), unpacked into DIR/qemu;
#   - the i386 packages wine32 and libwine, of the installed wine64's version, with everything they
#     depend on, downloaded with a private apt configuration and unpacked into DIR/root;
#   - DIR/root/usr/lib/wine/wine-preloader, through which Wine starts every new Windows process: a script
#     that runs the 32-bit loader under qemu (WINELOADERNOEXEC=1); the server is the native 64-bit
#     wineserver of the same Wine version;
#   - fix-ups inside the root: its own ld.so.cache (never the host's /lib32), zlib1.dll beside Wine's
#     i386 DLLs (user32 imports it), and a small i386 sigaction shim, preloaded only inside the root,
#     that puts back the trap number qemu leaves out of signal frames (without it Wine takes every
#     access violation for an illegal instruction).
# Then DIR/bin/wine runs a 32-bit Windows program (WINEPREFIX a 32-bit prefix, made with WINEARCH=win32)
# and DIR/bin/wineserver is its server.
#
# Usage: scripts/wine32-setup.sh [--check]
#   prints DIR on its last line; --check only tells (status 0/1) whether DIR is ready.
# DIR: $SP_WINE32_DIR, else /var/cache/setuppack/wine32 (root) or ~/.cache/setuppack/wine32.
# A second run finds DIR ready and ends at once. Status 1, with the reason, when a package cannot be had.
set -euo pipefail

# Bump when the layout of DIR changes: a DIR of another revision is set up again.
revision=2
host_packages=(wine64 gcc)

say() { printf 'wine32-setup: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

default_dir() {
  if [ "$(id -u)" -eq 0 ]; then echo /var/cache/setuppack/wine32
  else echo "${XDG_CACHE_HOME:-$HOME/.cache}/setuppack/wine32"; fi
}
dir=${SP_WINE32_DIR:-$(default_dir)}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

wine_version() { dpkg-query -W -f='${Version}' wine64 2>/dev/null; }
stamp() { printf 'revision=%s wine=%s\n' "$revision" "$(wine_version)"; }

is_ready() {
  [ -f "$dir/ready" ] && [ "$(cat "$dir/ready")" = "$(stamp)" ] &&
    [ -x "$dir/bin/wine" ] && [ -x "$dir/qemu/usr/bin/qemu-i386" ] && [ -f "$dir/root/usr/lib/wine/wine" ]
}

# The amd64 packages this needs, installed by name when missing.
install_host_packages() {
  local missing=() p
  for p in "${host_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2 ||
    die "cannot install ${missing[*]} (amd64) with apt-get"
}

# This machine's Debian mirror, from the deb822 sources of the image or from sources.list.
mirror() {
  local m=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    m=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources | head -n 1)
  elif [ -f /etc/apt/sources.list ]; then
    m=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
  fi
  [ -n "$m" ] || die "no Debian mirror in /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list"
  echo "$m"
}

# A private apt state: it writes nothing into dpkg's database and adds no architecture to dpkg.
# private_apt DIR ARCH SOURCELIST SOURCEPARTS
private_apt() {
  local d=$1
  mkdir -p "$d/lists/partial" "$d/archives/partial" "$d/cache"
  : >"$d/status"
  cat >"$d/apt.conf" <<EOF
APT::Architecture "$2";
APT::Architectures { "$2"; };
Dir::State::Lists "$d/lists";
Dir::State::status "$d/status";
Dir::Cache "$d/cache";
Dir::Cache::archives "$d/archives";
Dir::Etc::sourcelist "$3";
Dir::Etc::sourceparts "$4";
Dir::Etc::preferencesparts "/nonexistent";
APT::Install-Recommends "false";
Debug::NoLocking "true";
EOF
}

# Runs apt-get with a private state; its output goes to DIR/apt.log. papt CONFDIR ARGS...
papt() {
  local conf=$1
  shift
  APT_CONFIG="$conf/apt.conf" apt-get -q "$@" >>"$dir/apt.log" 2>&1
}

apt_failure() {  # apt_failure WHAT: the end of apt's log and a clear reason
  tail -n 5 "$dir/apt.log" | sed 's/^/  apt: /' >&2
  die "cannot get $1 (see $dir/apt.log)"
}

fetch_wine32() {
  local version conf=$dir/apt-i386
  version=$(wine_version)
  [ -n "$version" ] || die "wine64 is not installed"
  say "downloading wine32 and libwine $version (i386) with what they depend on"
  mkdir -p "$dir/sources.d"
  rm -f "$dir/sources.d"/*
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    cp /etc/apt/sources.list.d/debian.sources "$dir/sources.d/"
  else
    grep -E '^deb ' /etc/apt/sources.list >"$dir/sources.d/debian.list"
  fi
  private_apt "$conf" i386 /dev/null "$dir/sources.d"
  papt "$conf" update || apt_failure "the i386 package lists"
  papt "$conf" install -y --download-only "wine32=$version" "libwine=$version" ||
    apt_failure "wine32=$version and libwine=$version for i386 (the same version as wine64)"
  rm -rf "$dir/root"
  mkdir -p "$dir/root"
  local deb
  for deb in "$conf"/archives/*.deb; do dpkg-deb -x "$deb" "$dir/root"; done
  [ -f "$dir/root/usr/lib/wine/wine" ] || die "the i386 packages gave no 32-bit loader usr/lib/wine/wine"
}

fetch_qemu() {
  local conf=$dir/apt-bpo
  say "downloading qemu-user from bookworm-backports"
  echo "deb $(mirror) bookworm-backports main" >"$dir/backports.list"
  private_apt "$conf" amd64 "$dir/backports.list" /nonexistent
  papt "$conf" update || apt_failure "the bookworm-backports package lists"
  rm -f "$conf"/archives/qemu-user_*.deb
  (cd "$conf/archives" && APT_CONFIG="$conf/apt.conf" apt-get -q download qemu-user >>"$dir/apt.log" 2>&1) ||
    apt_failure "qemu-user from bookworm-backports"
  rm -rf "$dir/qemu"
  dpkg-deb -x "$conf"/archives/qemu-user_*.deb "$dir/qemu"
  # Only the i386 emulator is used; the package holds one for every guest.
  find "$dir/qemu" -type f ! -name qemu-i386 -delete
  "$dir/qemu/usr/bin/qemu-i386" --version >/dev/null 2>&1 ||
    die "qemu-i386 from bookworm-backports does not run here: $("$dir/qemu/usr/bin/qemu-i386" --version 2>&1 | head -n 1)"
}

# The root's own library cache: the guest never picks the host's /lib32 libraries.
make_ld_cache() {
  printf '/lib/i386-linux-gnu\n/usr/lib/i386-linux-gnu\ninclude /etc/ld.so.conf.d/*.conf\n' >"$dir/root/etc/ld.so.conf"
  as_root ldconfig -r "$dir/root" || die "ldconfig -r $dir/root failed"
}

# The sigaction shim. qemu-user passes trap number -1 in the signal frames it builds; 32-bit Wine reads
# the trap number to tell a page fault from the rest. The shim wraps the handlers of the fault signals
# and puts back the number the kernel would have given. It is built with the host's gcc for i386 with no
# library at all (dlsym comes from the guest's libc at run time), and preloaded through the root's
# /etc/ld.so.preload, which qemu gives the guest in place of the host's.
build_trap_shim() {
  local src=$dir/trapfix.c
  cat >"$src" <<'EOF'
struct ksa { void *handler; unsigned long mask[32]; int flags; void *restorer; }; /* glibc's i386 struct sigaction */
typedef int (*sigaction_fn)(int, const struct ksa *, struct ksa *);
extern void *dlsym(void *, const char *);
#define RTLD_NEXT ((void *)-1l)
#define SA_SIGINFO 4
#define UC_TRAPNO_OFF (20 + 12 * 4) /* ucontext: flags, link, stack_t, then gregs[REG_TRAPNO = 12] */
static void *orig[65];
static void wrapper(int sig, void *si, void *uc)
{
    unsigned *trap = (unsigned *)((char *)uc + UC_TRAPNO_OFF);
    int code = ((int *)si)[2]; /* si_code */
    if (*trap == 0xffffffffu)
        switch (sig)
        {
        case 11: *trap = (code == 1 || code == 2) ? 14 : 13; break;     /* page fault, else protection */
        case 4: *trap = 6; break;                                       /* invalid opcode */
        case 5: *trap = (code == 2) ? 1 : 3; break;                     /* single step, else int3 */
        case 7: *trap = 17; break;                                      /* alignment check */
        case 8: *trap = (code == 1) ? 0 : (code == 2) ? 4 : 16; break;  /* divide, overflow, x87 */
        }
    ((void (*)(int, void *, void *))orig[sig])(sig, si, uc);
}
int sigaction(int sig, const struct ksa *act, struct ksa *old)
{
    static sigaction_fn real;
    struct ksa a;
    void *prev;
    int r;
    if (!real) real = (sigaction_fn)dlsym(RTLD_NEXT, "sigaction");
    if (sig != 4 && sig != 5 && sig != 7 && sig != 8 && sig != 11) return real(sig, act, old);
    prev = orig[sig];
    if (act && (act->flags & SA_SIGINFO) && act->handler != (void *)wrapper)
    {
        a = *act;
        orig[sig] = act->handler;
        a.handler = (void *)wrapper;
        act = &a;
    }
    r = real(sig, act, old);
    if (old && old->handler == (void *)wrapper) old->handler = prev;
    return r;
}
EOF
  gcc -m32 -O2 -shared -fPIC -nostdlib -o "$dir/root/usr/lib/sp-trapfix.so" "$src" 2>"$dir/trapfix.log" ||
    { cat "$dir/trapfix.log" >&2; die "gcc -m32 could not build the i386 sigaction shim"; }
  echo /usr/lib/sp-trapfix.so >"$dir/root/etc/ld.so.preload"
}

write_launchers() {
  local wine=$dir/root/usr/lib/wine zlib=$dir/root/usr/i686-w64-mingw32/lib/zlib1.dll winpath
  [ -f "$zlib" ] || die "no zlib1.dll in the i386 packages (libz-mingw-w64)"
  # user32 imports zlib1.dll, which Debian keeps apart from Wine's DLLs: a folder of its own on the
  # Windows PATH (WINEPATH) lets every process of every prefix find it, the first boot's included.
  mkdir -p "$dir/dlls"
  cp "$zlib" "$dir/dlls/"
  winpath="Z:$(printf '%s' "$dir/dlls" | tr / '\\')"
  cat >"$wine/wine-preloader" <<EOF
#!/bin/sh
# Wine starts each Windows process as: wine-preloader $wine/wine ARGS... It runs under qemu here.
export QEMU_LD_PREFIX="$dir/root" WINELOADERNOEXEC=1
exec "$dir/qemu/usr/bin/qemu-i386" "\$@"
EOF
  cat >"$wine/wineserver" <<'EOF'
#!/bin/sh
# The native server of the same Wine version serves the 32-bit processes.
exec /usr/lib/wine/wineserver64 "$@"
EOF
  mkdir -p "$dir/bin"
  cat >"$dir/bin/wine" <<EOF
#!/bin/sh
# Runs a 32-bit Windows program: WINEPREFIX=PREFIX $dir/bin/wine PROGRAM ARGS...
export WINEPATH='$winpath'"\${WINEPATH:+;\$WINEPATH}"
exec "$wine/wine-preloader" "$wine/wine" "\$@"
EOF
  ln -sf "$wine/wineserver" "$dir/bin/wineserver"
  chmod +x "$wine/wine-preloader" "$wine/wineserver" "$dir/bin/wine"
}

# The 32-bit loader starts under qemu and names its version.
check_loader() {
  local said
  said=$(QEMU_LD_PREFIX="$dir/root" "$dir/qemu/usr/bin/qemu-i386" "$dir/root/usr/lib/wine/wine" --version 2>&1) || die "the 32-bit Wine does not start under qemu: $said"
  case "$said" in wine-*) ;; *) die "the 32-bit Wine does not start under qemu: $said" ;; esac
}

set_up() {
  install_host_packages
  mkdir -p "$dir"
  rm -f "$dir/ready" "$dir/apt.log"
  fetch_wine32
  fetch_qemu
  make_ld_cache
  build_trap_shim
  write_launchers
  check_loader
  stamp >"$dir/ready"
  say "32-bit Wine $(wine_version) under $("$dir/qemu/usr/bin/qemu-i386" --version | head -n 1) ready in $dir"
}

main() {
  if [ "${1:-}" = --check ]; then is_ready; return; fi
  mkdir -p "$(dirname "$dir")"
  # One setup at a time; a second caller waits, then finds DIR ready.
  exec 9>"$dir.lock"
  flock 9
  is_ready || set_up
  echo "$dir"
}

main "$@"
