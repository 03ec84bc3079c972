#!/usr/bin/env bash
# Installs (when missing) and starts a Firebird 3 server on this machine for
# several users at once and for the tests with several processes
# (tests/server/). The server listens on the loopback address 127.0.0.1 only;
# SYSDBA's password is $VDM_SERVER_PASSWORD (default: the program's built-in
# login, so options.ini needs no user_name/password). Databases go into
# $VDM_SERVER_DATA (default /var/lib/firebird/3.0/data), which belongs to the
# user firebird.
#
# A server that already runs, listens on 127.0.0.1 only and accepts the
# password is left alone; otherwise it is stopped, set up and started again.
# Uses sudo when not run as root.
set -euo pipefail

password=${VDM_SERVER_PASSWORD:-quorvaxle}
data=${VDM_SERVER_DATA:-/var/lib/firebird/3.0/data}
conf=/etc/firebird/3.0/firebird.conf
security=/var/lib/firebird/3.0/system/security3.fdb
service=/etc/init.d/firebird3.0
lock_dir=/tmp/firebird
port=3050

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

say() { echo "start-firebird-server: $*"; }

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

listening_on() {  # prints the local addresses the server listens on
  ss -Hltn "sport = :$port" 2>/dev/null | awk '{print $4}'
}

password_accepted() {
  fbsvcmgr "localhost:service_mgr" -user SYSDBA -password "$password" -info_server_version >/dev/null 2>&1
}

server_running() { pidof firebird >/dev/null 2>&1; }

# --- packages ---------------------------------------------------------------
missing=()
for p in firebird3.0-server firebird3.0-utils iproute2; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# --- listen on the loopback address only ------------------------------------
bind_line="RemoteBindAddress = 127.0.0.1"
config_changed=0
if ! grep -Eq "^[[:space:]]*RemoteBindAddress[[:space:]]*=[[:space:]]*127\.0\.0\.1[[:space:]]*$" "$conf"; then
  if grep -Eq "^[[:space:]]*RemoteBindAddress" "$conf"; then
    $sudo sed -i -E "s/^[[:space:]]*RemoteBindAddress.*/$bind_line/" "$conf"
  else
    echo "$bind_line" | $sudo tee -a "$conf" >/dev/null
  fi
  config_changed=1
fi

if server_running && [ $config_changed -eq 0 ] && password_accepted \
   && [ "$(listening_on | sort -u)" = "127.0.0.1:$port" ]; then
  say "already running on 127.0.0.1:$port"
  exit 0
fi

# --- set up while stopped ---------------------------------------------------
if server_running; then
  say "stopping the running server to set it up"
  $sudo "$service" stop >/dev/null || true
  for _ in $(seq 1 50); do server_running || break; sleep 0.2; done
fi

# SYSDBA's password, through the embedded engine on the security database.
printf "CREATE OR ALTER USER SYSDBA PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" "${password//\'/\'\'}" \
  | $sudo isql-fb -q -user SYSDBA "$security" >/dev/null

# The server runs as firebird: its files, the database folder and the lock
# folder (which root's embedded engine may have created) must be its own.
$sudo mkdir -p "$data" "$lock_dir"
$sudo chown firebird:firebird "$security" "$data"
$sudo chown -R firebird:firebird "$lock_dir"
$sudo chmod 2770 "$data"

say "starting the server"
$sudo "$service" start >/dev/null

for _ in $(seq 1 100); do
  [ -n "$(listening_on)" ] && password_accepted && break
  sleep 0.2
done
if ! password_accepted; then
  say "the server did not come up (see /var/log/firebird/firebird3.0.log)" >&2
  exit 1
fi
if [ "$(listening_on | sort -u)" != "127.0.0.1:$port" ]; then
  say "the server listens on $(listening_on | tr '\n' ' ')instead of 127.0.0.1:$port only" >&2
  exit 1
fi
say "running on 127.0.0.1:$port; databases in $data"
