# Sourced by the register's benchmarks once `program` and `build_dir` are set: checks that the
# program is built, and makes the folder `work` with room for a private PostgreSQL server
# (`pg_dir`); the server is stopped and the folder removed when the script ends.
if [ ! -x "$program" ]; then
  echo "no $program; build it first: cmake --build $build_dir --target thread-sheet" >&2
  exit 2
fi

work=$(mktemp -d)
chmod 755 "$work"
pg_dir=$work/postgres
cleanup() {
  if [ -d "$pg_dir" ]; then
    tests/register/postgres_server.sh stop "$pg_dir" || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
