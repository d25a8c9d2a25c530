# Shared by scripts/deps.sh and scripts/web.sh (sourced, not run): apt-get that waits for a package
# installation already under way instead of failing at once.
#
#   apt_get ARGS...   apt-get ARGS, with sudo when not root; while another apt or dpkg holds one
#                     of apt's locks, says so and waits (up to SKOKAN_APT_WAIT seconds, default 300)

apt_get() {
  local sudo="" waited=0 limit=${SKOKAN_APT_WAIT:-300} log status
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  log=$(mktemp)
  while true; do
    # dpkg's own lock is waited for by apt itself with DPkg::Lock::Timeout; the lists lock that
    # "update" takes is not, so a refusal naming a lock is retried here.
    set +e
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$limit" "$@" 2> >(tee "$log" >&2)
    status=$?
    wait
    set -e
    if [ $status -eq 0 ] || ! grep -qE 'Could not get lock|Unable to lock|Unable to acquire' "$log" ||
      [ "$waited" -ge "$limit" ]; then
      rm -f "$log"
      return $status
    fi
    [ "$waited" -eq 0 ] && echo "Another package installation holds apt's lock; waiting for it (up to ${limit} s)" >&2
    sleep 5
    waited=$((waited + 5))
  done
}
