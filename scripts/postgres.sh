# A private PostgreSQL cluster for the length of one test run.
# Sourced, not run; expects common.sh to be sourced first.
#
# halvek_start_postgres installs PostgreSQL when it is missing, initialises a
# cluster in a temporary folder, starts it on a free loopback port with its
# socket in that folder, creates the test database and exports
# HALVEK_TEST_PG_CONNECTION and HALVEK_TEST_PG_LOG (the server's log) for the
# tests. It stops the cluster and removes the folder when the calling shell
# exits, whatever the reason.
#
# halvek_start_restartable_postgres, called after it, starts a second cluster
# in the same folder for the tests of what a restart costs, which stop and
# restart their server: the sessions of the other tests, on the first
# cluster, live through them. It exports HALVEK_TEST_RESTARTABLE_PG_CONNECTION
# (HALVEK_TEST_PG_CONNECTION's form) and HALVEK_TEST_PG_RESTART, a command line
# that restarts it (ending every session). It stops with the first.
#
# Beside the cluster it starts two pgbouncers, as users put one before their
# server, each on another free loopback port, logging in every user of the
# cluster (postgres and the roles that tests make) without a password, as the
# cluster's trust login does, and keeping its server sessions for a day, so
# that a session reaching the server through it may be older than the
# connect's time bound:
# - one in session pooling; it exports HALVEK_TEST_PGBOUNCER_CONNECTION, the
#   connection string of the test database through it (HALVEK_TEST_PG_CONNECTION's
#   form), and HALVEK_TEST_PGBOUNCER_PORT;
# - one in transaction pooling, which lends a server session to another client
#   between two transactions of one, with two server sessions at most for each
#   database and user, so that a test sees the same ones lent again; it exports
#   HALVEK_TEST_PGBOUNCER_TX_CONNECTION and HALVEK_TEST_PGBOUNCER_TX_PORT.
# Each one's configuration, log and pid file (pgbouncer.ini, .log and .pid, and
# pgbouncer-tx.*) are in the cluster's folder; they run as the cluster's owner
# (pgbouncer refuses root) and stop with the cluster. The Debian package's own
# service plays no part. Where one does not start, its log is printed and the
# start fails.

# pgbouncer is in ./test's packages too; a script that starts the cluster alone
# (bench/ratios.sh) gets it here.
HALVEK_PG_PACKAGES=(postgresql pgbouncer)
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

# Stops the pgbouncer that the pid file of the name given (pgbouncer or
# pgbouncer-tx) in the cluster's folder names, if that process is still
# pgbouncer, and waits a few seconds for it to end.
halvek_stop_pgbouncer() {
    local pid tries
    pid=$(cat "$HALVEK_PG_DIR/$1.pid" 2>/dev/null) || return 0
    [[ $pid =~ ^[0-9]+$ && $(cat "/proc/$pid/comm" 2>/dev/null) == pgbouncer ]] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((tries = 0; tries < 50; tries++)); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
}

# The folder of the cluster that the restart tests restart.
halvek_restartable_pg_dir() {
    printf '%s\n' "$HALVEK_PG_DIR/restartable"
}

# Stops the cluster of the folder given, if it runs.
halvek_stop_cluster() {
    if [[ -f $1/data/postmaster.pid ]]; then
        halvek_pg_as_owner "$HALVEK_PG_BIN/pg_ctl" stop -D "$1/data" -m immediate -s >/dev/null 2>&1 || true
    fi
}

halvek_stop_postgres() {
    if [[ -n ${HALVEK_PG_DIR:-} && -d $HALVEK_PG_DIR ]]; then
        halvek_stop_pgbouncer pgbouncer
        halvek_stop_pgbouncer pgbouncer-tx
        halvek_stop_cluster "$(halvek_restartable_pg_dir)"
        halvek_stop_cluster "$HALVEK_PG_DIR"
        rm -rf "$HALVEK_PG_DIR"
    fi
}

# Initialises a cluster in the folder given, which the cluster's owner may
# write: its data in data/, the log of initdb beside it.
halvek_pg_init() {
    halvek_pg_as_owner "$HALVEK_PG_BIN/initdb" -D "$1/data" -U postgres -A trust \
        -E UTF8 --locale=C.UTF-8 --no-sync >"$1/initdb.log" 2>&1 || {
        cat "$1/initdb.log" >&2
        return 1
    }
    # Each line of the log names its database before its process, so that a
    # test reads the statements of its own database only while others run.
    echo "log_line_prefix = '%m %d [%p] '" >>"$1/data/postgresql.conf"
    # Prepared transactions allowed, as servers that run them have them, so
    # that a test sees none left by a connect that the layer refused.
    echo "max_prepared_transactions = 4" >>"$1/data/postgresql.conf"
}

# Starts the server of the cluster in the folder given (its log and socket
# there too) on the first free port from a random start, and sets
# HALVEK_PG_PORT to it; another run on the same machine may take a port
# between the check and the start, so a start that fails moves on to the next
# port.
halvek_pg_start_on_free_port() {
    local port=$((20000 + RANDOM % 20000)) tries
    for ((tries = 0; tries < 20; tries++, port++)); do
        halvek_pg_port_in_use "$port" && continue
        if halvek_pg_as_owner "$HALVEK_PG_BIN/pg_ctl" start -w -s -D "$1/data" -l "$1/server.log" \
            -o "-c listen_addresses=127.0.0.1 -p $port -k $1 -c fsync=off"; then
            HALVEK_PG_PORT=$port
            return 0
        fi
    done
    echo "PostgreSQL did not start; its log follows." >&2
    cat "$1/server.log" >&2 || true
    return 1
}

# The connection string of the test database on the port given, as the
# program stores one: the ODBC provider with the driver's registered name.
# BoolsAsChar=0 returns Booleans as Booleans.
halvek_pg_connection() {
    printf '%s\n' "PROVIDER=MSDASQL;Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=$1;UID=postgres;PWD=;Database=$HALVEK_PG_DATABASE;BoolsAsChar=0;"
}

# Creates the test database on the cluster of the folder and port given.
halvek_pg_create_database() {
    halvek_pg_as_owner "$HALVEK_PG_BIN/createdb" -h "$1" -p "$2" -U postgres "$HALVEK_PG_DATABASE"
}

# The configuration of the pgbouncer of the name given, for its port, pool
# mode and server sessions for each database and user: every database of the
# cluster, each user logged in as themselves (users not in the file are looked
# up on the server as postgres), server sessions kept for a day, no Unix
# socket.
halvek_pgbouncer_config() {
    cat <<EOF
[databases]
* = host=127.0.0.1 port=$HALVEK_PG_PORT

[pgbouncer]
listen_addr = 127.0.0.1
listen_port = $2
unix_socket_dir =
pool_mode = $3
default_pool_size = $4
auth_type = trust
auth_file = $HALVEK_PG_DIR/pgbouncer.users
auth_user = postgres
server_lifetime = 86400
server_idle_timeout = 86400
max_client_conn = 1000
logfile = $HALVEK_PG_DIR/$1.log
pidfile = $HALVEK_PG_DIR/$1.pid
EOF
}

# Whether the pgbouncer of the name just started listens on the port: its log
# says so and its process lives, within ten seconds. As a daemon its start
# returns before it listens; where the port is taken, it ends afterwards.
halvek_pgbouncer_listening() {
    local log=$HALVEK_PG_DIR/$1.log tries pid
    for ((tries = 0; tries < 100; tries++)); do
        if grep -q "listening on 127.0.0.1:$2\$" "$log" 2>/dev/null; then
            pid=$(cat "$HALVEK_PG_DIR/$1.pid" 2>/dev/null) && kill -0 "$pid" 2>/dev/null && return 0
        fi
        grep -q " FATAL " "$log" 2>/dev/null && return 1
        sleep 0.1
    done
    return 1
}

# Starts the pgbouncer of the name, pool mode and server sessions given as
# halvek_pg_start_on_free_port starts the server, on a port that neither the
# server nor the other pgbouncer has, and sets HALVEK_PGBOUNCER_PORT to it.
halvek_pgbouncer_start_on_free_port() {
    local name=$1 port=$((20000 + RANDOM % 20000)) tries
    echo '"postgres" ""' >"$HALVEK_PG_DIR/pgbouncer.users"
    for ((tries = 0; tries < 20; tries++, port++)); do
        ((port != HALVEK_PG_PORT && port != ${HALVEK_PGBOUNCER_PORT:-0})) || continue
        halvek_pg_port_in_use "$port" && continue
        halvek_pgbouncer_config "$name" "$port" "$2" "$3" >"$HALVEK_PG_DIR/$name.ini"
        rm -f "$HALVEK_PG_DIR/$name.log"
        if halvek_pg_as_owner /usr/sbin/pgbouncer -d -q "$HALVEK_PG_DIR/$name.ini" &&
            halvek_pgbouncer_listening "$name" "$port"; then
            HALVEK_PGBOUNCER_PORT=$port
            return 0
        fi
        halvek_stop_pgbouncer "$name"
    done
    echo "$name did not start; its log follows." >&2
    cat "$HALVEK_PG_DIR/$name.log" >&2 || true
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
    halvek_pg_init "$HALVEK_PG_DIR"
    halvek_pg_start_on_free_port "$HALVEK_PG_DIR"
    halvek_pg_create_database "$HALVEK_PG_DIR" "$HALVEK_PG_PORT"
    # The server's log, which tests read for errors that no answer shows.
    export HALVEK_TEST_PG_LOG=$HALVEK_PG_DIR/server.log
    HALVEK_TEST_PG_CONNECTION=$(halvek_pg_connection "$HALVEK_PG_PORT")
    export HALVEK_TEST_PG_CONNECTION
    # pgbouncer's own default of 20 server sessions for the session pool.
    halvek_pgbouncer_start_on_free_port pgbouncer session 20
    export HALVEK_TEST_PGBOUNCER_PORT=$HALVEK_PGBOUNCER_PORT
    export HALVEK_TEST_PGBOUNCER_CONNECTION=${HALVEK_TEST_PG_CONNECTION/";Port=$HALVEK_PG_PORT;"/";Port=$HALVEK_PGBOUNCER_PORT;"}
    halvek_pgbouncer_start_on_free_port pgbouncer-tx transaction 2
    export HALVEK_TEST_PGBOUNCER_TX_PORT=$HALVEK_PGBOUNCER_PORT
    export HALVEK_TEST_PGBOUNCER_TX_CONNECTION=${HALVEK_TEST_PG_CONNECTION/";Port=$HALVEK_PG_PORT;"/";Port=$HALVEK_PGBOUNCER_PORT;"}
    echo "PostgreSQL is running on 127.0.0.1:$HALVEK_PG_PORT for the tests, pgbouncer on" \
        "127.0.0.1:$HALVEK_TEST_PGBOUNCER_PORT (session pooling) and 127.0.0.1:$HALVEK_PGBOUNCER_PORT" \
        "(transaction pooling)."
}

halvek_start_restartable_postgres() {
    # Its port is local: HALVEK_PG_PORT stays the first server's.
    local dir HALVEK_PG_PORT owner=()
    dir=$(halvek_restartable_pg_dir)
    halvek_pg_as_owner mkdir "$dir"
    halvek_pg_init "$dir"
    halvek_pg_start_on_free_port "$dir"
    halvek_pg_create_database "$dir" "$HALVEK_PG_PORT"
    HALVEK_TEST_RESTARTABLE_PG_CONNECTION=$(halvek_pg_connection "$HALVEK_PG_PORT")
    export HALVEK_TEST_RESTARTABLE_PG_CONNECTION
    if [[ $(id -u) -eq 0 ]]; then
        owner=(runuser -u postgres --)
    fi
    # The restart runs without the caller's descriptors but the standard three
    # (Python's subprocess closes the others): the server it starts outlives
    # the test program, and must hold open none of its pipes, such as the one
    # to the sanitizer's symbolizer, which would then wait for the server's
    # end and hold the test's output open.
    HALVEK_TEST_PG_RESTART=$(printf '%q ' python3 -c 'import subprocess, sys; sys.exit(subprocess.call(sys.argv[1:]))' \
        "${owner[@]}" "$HALVEK_PG_BIN/pg_ctl" restart -w -s -m fast -D "$dir/data" -l "$dir/server.log")
    export HALVEK_TEST_PG_RESTART
    echo "PostgreSQL is running on 127.0.0.1:$HALVEK_PG_PORT for the tests that restart it."
}
