#!/usr/bin/env bash
# A private CUPS server with one cups-pdf queue, for the printing tests.
#
#   print-queue.sh start DIR   starts cupsd with its configuration, spool and socket under DIR,
#                              adds the queue "PDF" and makes it the server's default
#   print-queue.sh stop DIR    stops that cupsd by its process id and removes DIR
#
# Programs reach the server through CUPS_SERVER=DIR/cups.sock. Finished jobs land where cups-pdf
# puts them, $HOME/PDF of the user who printed.
set -euo pipefail

command=${1:?usage: print-queue.sh start|stop DIR}
dir=$(realpath -m "${2:?usage: print-queue.sh start|stop DIR}")
socket=$dir/cups.sock

stop_server() {
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid"
      for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
      done
    fi
    rm -f "$dir/cupsd.pid"
  fi
}

case $command in
start)
  stop_server
  rm -rf "$dir"
  mkdir -p "$dir"/{etc/ppd,etc/ssl,spool/tmp,cache,state/certs,log}
  chmod 0755 "$dir" "$dir/etc"
  # Filters run as the user lp and read the spooled files.
  chgrp lp "$dir/spool" "$dir/spool/tmp" "$dir/cache"
  chmod 0710 "$dir/spool"
  chmod 1770 "$dir/spool/tmp"
  chmod 0770 "$dir/cache"

  cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
User lp
Group lp
SystemGroup root lpadmin
PeerCred on
FileDevice No
CONF

  cat >"$dir/etc/cupsd.conf" <<CONF
LogLevel warn
Listen $socket
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

  /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"

  export CUPS_SERVER=$socket
  for _ in $(seq 200); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.05
  done
  if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    echo "cupsd did not start; see $dir/log" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null >&2 || true
    stop_server
    exit 1
  fi
  lpadmin -p PDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    -o printer-is-shared=false
  lpadmin -d PDF
  lpstat -d
  ;;
stop)
  stop_server
  rm -rf "$dir"
  ;;
*)
  echo "usage: print-queue.sh start|stop DIR" >&2
  exit 2
  ;;
esac
