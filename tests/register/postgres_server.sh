#!/usr/bin/env bash
# Starts or stops the private PostgreSQL server of the register tests.
#
#   postgres_server.sh start DIR   the cluster in DIR/data (in the build tree), its Unix socket in
#                                  a private folder under /tmp (socket paths are short), no TCP;
#                                  DIR/host names the socket folder for the tests; the
#                                  members of the role password_users need a password
#   postgres_server.sh stop DIR    stops the server and removes the cluster and the socket folder
#
# initdb and the server refuse to run as root: as root they run as the postgres user that the
# Debian package creates. When that user cannot reach DIR (a build tree under /root, which is
# closed to others), the cluster goes into the private socket folder instead; DIR/cluster names
# the cluster's folder either way.
set -euo pipefail
action=$1
dir=$(realpath -m "$2")

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "postgres_server.sh: no PostgreSQL server installed (apt-get install postgresql)" >&2
  exit 1
fi

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop() {
  local data=$dir/data
  if [ -f "$dir/cluster" ]; then
    data=$(cat "$dir/cluster")
  fi
  if [ -f "$data/postmaster.pid" ]; then
    as_server "$bin/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  if [ -f "$dir/host" ]; then
    rm -rf --one-file-system "$(cat "$dir/host")"
  fi
  rm -rf --one-file-system "$dir"
}

case $action in
start)
  stop
  mkdir -p "$dir"
  socket=$(mktemp -d /tmp/thread-calc-pg.XXXXXX)
  echo "$socket" > "$dir/host"
  cluster=$dir
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$dir" "$socket"
    chmod 700 "$socket"
    if ! runuser -u postgres -- test -w "$dir"; then
      cluster=$socket
    fi
  fi
  echo "$cluster/data" > "$dir/cluster"
  as_server "$bin/initdb" -D "$cluster/data" -A trust -U "$(id -un)" -E UTF8 --no-locale \
    >"$cluster/initdb.log" 2>&1 || { cat "$cluster/initdb.log" >&2; exit 1; }
  # Every role logs in without a password but the members of password_users, whose password
  # tests come from a password file or a service file. The file keeps its owner.
  hba=$cluster/data/pg_hba.conf
  rules=$(cat "$hba")
  printf 'local all +password_users scram-sha-256\n%s\n' "$rules" > "$hba"
  # The tests make databases by the dozen; durability on a power cut is not what they test.
  as_server "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w \
    -o "-k $socket -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null || { cat "$cluster/server.log" >&2; exit 1; }
  "$bin/psql" -h "$socket" -d postgres -qAt -c "CREATE ROLE password_users NOLOGIN" >/dev/null
  ;;
stop)
  stop
  ;;
*)
  echo "usage: postgres_server.sh start|stop DIR" >&2
  exit 2
  ;;
esac
