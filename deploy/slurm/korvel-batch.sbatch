#!/bin/bash
# One shard of a shop list per task of a Slurm job array, all recording into one PostgreSQL store.
# Submit with as many tasks as shards, e.g. 16:
#   sbatch --array=0-15 --export=ALL,KORVEL_SHOPS=/shared/shops.txt,KORVEL_STORE_FILE=/shared/store.uri \
#     deploy/slurm/korvel-batch.sbatch
# Each task runs `korvel-collect --batch LIST --shard auto`, which reads SLURM_ARRAY_TASK_ID, _MIN
# and _COUNT (or _MAX): the array's step must be 1.
#
# Exit statuses, for the cluster's retry policy: 0 and 4 are final (4: some shops incomplete,
# failed or blocked, already recorded); 5 means blocked by the marketplace, retry later; 1 (the
# store could not be reached or failed) and 130 (interrupted) mean retry; 2 and 3 need the
# operator. Slurm requeues a task by its exit status only through slurm.conf:
#   RequeueExit=1,5,130
# (bounded by MaxBatchRequeue). A requeued task resumes its shard: finished shops are not
# requested again and the store's rows stay exactly those of an uninterrupted run.
#
# Variables (pass them with --export):
#   KORVEL_SHOPS          the shop list, one host per line, readable on every node (required)
#   KORVEL_STORE_FILE     a file (mode 0600) holding the store's postgresql:// URI; or
#   KORVEL_STORE          the URI itself (it then shows in the job's environment); with neither,
#                         libpq's PG* variables and PGPASSFILE apply. Either way the address
#                         reaches korvel-collect through its environment, never its command line
#                         (which any local user reads in /proc). Across a network, add
#                         ?sslmode=verify-full so the server's certificate and name are checked.
#   KORVEL_BATCH_ID       the batch's name, e.g. the day (default: named by the list's content)
#   KORVEL_OUT            a shared folder for the per-shop CSV files (optional)
#   KORVEL_DELAY          milliseconds between requests for the whole job (default 1000)
#   KORVEL_BLOCKED_PAUSE  seconds to wait before a blocked task asks to be requeued (default 600)
#   KORVEL_COLLECT        the program (default korvel-collect on PATH)
#
#SBATCH --job-name=korvel-batch
#SBATCH --array=0-3
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --requeue
#SBATCH --open-mode=append
#SBATCH --output=korvel-batch-%A_%a.log
set -euo pipefail

if [ -z "${KORVEL_SHOPS:-}" ]; then
  echo "korvel-batch: KORVEL_SHOPS (the shop list) is not set" >&2
  exit 2
fi
if [ -n "${KORVEL_STORE_FILE:-}" ]; then
  KORVEL_STORE=$(cat "$KORVEL_STORE_FILE") || exit 2
fi
# korvel-collect reads the store's address from KORVEL_STORE when --store is not given.
export KORVEL_STORE=${KORVEL_STORE:-postgresql://}

args=(--batch "$KORVEL_SHOPS" --shard auto --delay "${KORVEL_DELAY:-1000}")
[ -z "${KORVEL_BATCH_ID:-}" ] || args+=(--batch-id "$KORVEL_BATCH_ID")
[ -z "${KORVEL_OUT:-}" ] || args+=(--out "$KORVEL_OUT")

status=0
"${KORVEL_COLLECT:-korvel-collect}" "${args[@]}" || status=$?
# A blocked shard waits here before its requeue, so the marketplace is not asked again at once.
if [ "$status" -eq 5 ]; then
  sleep "${KORVEL_BLOCKED_PAUSE:-600}"
fi
exit "$status"
