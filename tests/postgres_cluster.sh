#!/bin/sh
# A PostgreSQL server of the tests' own: a new cluster in a temporary folder, reached only through
# a Unix socket in that folder, with no TCP port and no password.
#   postgres_cluster.sh start FOLDER   prints the service file it wrote (service "dosingtest")
#   postgres_cluster.sh stop FOLDER
# The server refuses to run as root, so as root it runs as the postgres user.
set -eu
action=$1
folder=$2
bin=
for candidate in /usr/lib/postgresql/*/bin; do
  [ -x "$candidate/initdb" ] && bin=$candidate
done
if [ -z "$bin" ]; then
  echo "PostgreSQL's server (package postgresql) is not installed" >&2
  exit 77
fi
as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}
case $action in
  start)
    mkdir -p "$folder"
    [ "$(id -u)" -eq 0 ] && chown postgres "$folder"
    as_server "$bin/initdb" -D "$folder/data" -A trust -U dosing -E UTF8 --no-sync >"$folder/initdb.log" 2>&1
    as_server "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
      -o "-c listen_addresses= -k $folder -c fsync=off" start >/dev/null
    cat >"$folder/pg_service.conf" <<SERVICE
[dosingtest]
host=$folder
dbname=postgres
user=dosing
SERVICE
    chmod 0644 "$folder/pg_service.conf"
    echo "$folder/pg_service.conf"
    ;;
  stop)
    as_server "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    ;;
esac
