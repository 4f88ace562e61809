#!/usr/bin/env bash
# A private CUPS server with one cups-pdf queue, for the printing tests.
#
#   print-queue.sh start DIR   starts cupsd with its configuration, spool and socket under DIR,
#                              adds the queue "PDF" and makes it the server's default
#   print-queue.sh stop DIR    stops that cupsd by its process id and removes DIR
#
# Programs reach the server through CUPS_SERVER=DIR/cups.sock. Finished jobs land in DIR/PDF and
# nowhere else: the queue is a cups-pdf instance of its own, cups-pdf:/NAME, whose configuration
# /etc/cups/cups-pdf-NAME.conf (the only place where the backend looks for it) sends the jobs
# there. NAME is made from DIR, so the jobs of this server never mix with those of the machine's
# cups-pdf or of another such server; stop removes that file again.
# Needs root (the server runs its filters as the user lp, and the file goes into /etc/cups).
set -euo pipefail

command=${1:?usage: print-queue.sh start|stop DIR}
dir=$(realpath -m "${2:?usage: print-queue.sh start|stop DIR}")
socket=$dir/cups.sock
instance=thread-calc-tests-$(printf '%s' "$dir" | md5sum | cut -c1-16)
instance_config=/etc/cups/cups-pdf-$instance.conf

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
  rm -f "$instance_config"
}

case $command in
start)
  stop_server
  rm -rf "$dir"
  mkdir -p "$dir"/{etc/ppd,etc/ssl,spool/tmp,cache,state/certs,log,PDF,cups-pdf-spool}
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

  # cupsd 2.4.2 as first released refuses to start on the PeerCred directive, which its security
  # updates brought; say it only to a cupsd that accepts it.
  cp "$dir/etc/cups-files.conf" "$dir/etc/peercred-test.conf"
  echo "PeerCred on" >>"$dir/etc/peercred-test.conf"
  if /usr/sbin/cupsd -t -c "$dir/etc/cupsd.conf" -s "$dir/etc/peercred-test.conf" \
    >/dev/null 2>&1; then
    echo "PeerCred on" >>"$dir/etc/cups-files.conf"
  fi
  rm -f "$dir/etc/peercred-test.conf"

  if [ ! -f /usr/lib/cups/backend/cups-pdf ]; then
    echo "no cups-pdf backend: is printer-driver-cups-pdf installed?" >&2
    exit 1
  fi
  cat >"$instance_config" <<CONF
Out $dir/PDF
AnonDirName $dir/PDF
Spool $dir/cups-pdf-spool
Log $dir/log
Grp root
UserUMask 0022
DecodeHexStrings 1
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
  lpadmin -p PDF -E -v "cups-pdf:/$instance" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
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
