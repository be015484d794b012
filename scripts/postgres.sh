# A private PostgreSQL cluster for the length of one test run.
# Sourced, not run; expects common.sh to be sourced first.
#
# halvek_start_postgres installs PostgreSQL when it is missing, initialises a
# cluster in a temporary folder, starts it on a free loopback port with its
# socket in that folder, creates the test database and exports
# HALVEK_TEST_PG_CONNECTION and HALVEK_TEST_PG_LOG (the server's log) for the
# tests. It stops the cluster and removes the folder when the calling shell
# exits, whatever the reason. It also exports HALVEK_TEST_PG_RESTART, a command
# line that restarts the cluster (ending every session), for the tests of what
# a restart costs.

HALVEK_PG_PACKAGES=(postgresql)
HALVEK_PG_DATABASE=halvek_test

halvek_pg_bindir() {
    local dir
    dir=$(find /usr/lib/postgresql -mindepth 2 -maxdepth 2 -name bin -type d 2>/dev/null | sort -V | tail -n 1)
    if [[ -z $dir ]]; then
        echo "PostgreSQL is not installed: no /usr/lib/postgresql/<version>/bin folder." >&2
        return 1
    fi
    printf '%s\n' "$dir"
}

# Runs a command as the cluster's owner: initdb and the server refuse root.
halvek_pg_as_owner() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

halvek_pg_port_in_use() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

halvek_stop_postgres() {
    if [[ -n ${HALVEK_PG_DIR:-} && -d $HALVEK_PG_DIR ]]; then
        if [[ -f $HALVEK_PG_DIR/data/postmaster.pid ]]; then
            halvek_pg_as_owner "$HALVEK_PG_BIN/pg_ctl" stop -D "$HALVEK_PG_DIR/data" -m immediate -s >/dev/null 2>&1 || true
        fi
        rm -rf "$HALVEK_PG_DIR"
    fi
}

# Starts the server on the first free port from a random start; another run on
# the same machine may take a port between the check and the start, so a start
# that fails moves on to the next port.
halvek_pg_start_on_free_port() {
    local port=$((20000 + RANDOM % 20000)) tries
    for ((tries = 0; tries < 20; tries++, port++)); do
        halvek_pg_port_in_use "$port" && continue
        if halvek_pg_as_owner "$HALVEK_PG_BIN/pg_ctl" start -w -s -D "$HALVEK_PG_DIR/data" \
            -l "$HALVEK_PG_DIR/server.log" \
            -o "-c listen_addresses=127.0.0.1 -p $port -k $HALVEK_PG_DIR -c fsync=off"; then
            HALVEK_PG_PORT=$port
            return 0
        fi
    done
    echo "PostgreSQL did not start; its log follows." >&2
    cat "$HALVEK_PG_DIR/server.log" >&2 || true
    return 1
}

halvek_start_postgres() {
    halvek_install_packages "${HALVEK_PG_PACKAGES[@]}"
    HALVEK_PG_BIN=$(halvek_pg_bindir)
    HALVEK_PG_DIR=$(mktemp -d "${TMPDIR:-/tmp}/halvek-pg.XXXXXX")
    trap halvek_stop_postgres EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    chmod 755 "$HALVEK_PG_DIR"
    if [[ $(id -u) -eq 0 ]]; then
        chown postgres: "$HALVEK_PG_DIR"
    fi
    halvek_pg_as_owner "$HALVEK_PG_BIN/initdb" -D "$HALVEK_PG_DIR/data" -U postgres -A trust \
        -E UTF8 --locale=C.UTF-8 --no-sync >"$HALVEK_PG_DIR/initdb.log" 2>&1 || {
        cat "$HALVEK_PG_DIR/initdb.log" >&2
        return 1
    }
    # Each line of the log names its database before its process, so that a
    # test reads the statements of its own database only while others run.
    echo "log_line_prefix = '%m %d [%p] '" >>"$HALVEK_PG_DIR/data/postgresql.conf"
    halvek_pg_start_on_free_port
    halvek_pg_as_owner "$HALVEK_PG_BIN/createdb" -h "$HALVEK_PG_DIR" -p "$HALVEK_PG_PORT" -U postgres \
        "$HALVEK_PG_DATABASE"
    # The server's log, which tests read for errors that no answer shows.
    export HALVEK_TEST_PG_LOG=$HALVEK_PG_DIR/server.log
    # The connection string as the program stores one: the ODBC provider with the
    # driver's registered name. BoolsAsChar=0 returns Booleans as Booleans.
    export HALVEK_TEST_PG_CONNECTION="PROVIDER=MSDASQL;Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=$HALVEK_PG_PORT;UID=postgres;PWD=;Database=$HALVEK_PG_DATABASE;BoolsAsChar=0;"
    local owner=()
    if [[ $(id -u) -eq 0 ]]; then
        owner=(runuser -u postgres --)
    fi
    HALVEK_TEST_PG_RESTART=$(printf '%q ' "${owner[@]}" "$HALVEK_PG_BIN/pg_ctl" restart -w -s -m fast \
        -D "$HALVEK_PG_DIR/data" -l "$HALVEK_PG_DIR/server.log")
    export HALVEK_TEST_PG_RESTART
    echo "PostgreSQL is running on 127.0.0.1:$HALVEK_PG_PORT for the tests."
}
