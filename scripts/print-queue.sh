#!/usr/bin/env bash
# A private CUPS server with one PDF queue, for the printing tests.
#
#   print-queue.sh start DIR   starts cupsd with its configuration, spool and socket under DIR,
#                              adds the queue "PDF" and makes it the server's default
#   print-queue.sh stop DIR    stops that cupsd by its process id and removes DIR
#
# Programs reach the server through CUPS_SERVER=DIR/cups.sock. The queue is a PDF printer
# (cups-filters' generic PDF driver, without its printer job language) on a file device: each
# finished job lands as DIR/PDF/job.pdf, after the filters a real queue runs, and nowhere else.
# Everything the server needs lies under DIR, so it runs as root or as an ordinary user alike: as
# root, cupsd runs its filters as the user lp; as any other user, as that user.
set -euo pipefail

command=${1:?usage: print-queue.sh start|stop DIR}
dir=$(realpath -m "${2:?usage: print-queue.sh start|stop DIR}")
socket=$dir/cups.sock
if [ "$(id -u)" = 0 ]; then
  run_user=lp run_group=lp system_group="root lpadmin"
else
  run_user=$(id -un) run_group=$(id -gn) system_group=$(id -gn)
fi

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
  mkdir -p "$dir"/{etc/ppd,etc/ssl,spool/tmp,cache,state/certs,log,PDF}
  chmod 0755 "$dir" "$dir/etc"
  # Filters run as the server's user and read the spooled files.
  chgrp "$run_group" "$dir/spool" "$dir/spool/tmp" "$dir/cache"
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
User $run_user
Group $run_group
SystemGroup $system_group
# The queue's device is a file under DIR.
FileDevice Yes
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

  generic_ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
  if [ ! -f "$generic_ppd" ]; then
    echo "no $generic_ppd: is cups-filters installed?" >&2
    exit 1
  fi
  # The driver's job control lines (PJL) would wrap the PDF; a file holds the PDF alone.
  ppd=$dir/etc/pdf-file.ppd
  grep -v '^\*JCL\(Begin\|ToPDFInterpreter\|End\):' "$generic_ppd" >"$ppd"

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
  lpadmin -p PDF -E -v "file://$dir/PDF/job.pdf" -P "$ppd" -o PageSize=A4 \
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
