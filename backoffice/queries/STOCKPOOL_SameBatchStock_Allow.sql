-- The waiting requests a pass takes: those of the batches :batch_nos and the review numbers
-- :input_nos name (comma lists of numbers, bound), every other request of their batches along.
select a.* from (
select t.l_input_no,
       case when t.vc_batch_no = '' or upper(t.vc_batch_no) = 'SEQCHECKINPUTNO.CURRVAL' then null
            else cast(t.vc_batch_no as integer) end l_batch_no,
       t.l_serial_id, t.vc_inter_code, t.en_stock_power, t.vc_memo, t.l_operator_no, c.c_input_flag, y.vc_trade_name,
       o.vc_operator_name
  from tchecktradestock t
  join tcheck c on c.l_input_no = t.l_input_no and c.c_check_flag = '1'
  join ttradetypes y on y.l_serial_id = t.l_serial_id
  left join toperator o on o.l_operator_no = c.l_input_operator) a
 where instr(',' || :batch_nos || ',', ',' || a.l_batch_no || ',') > 0
    or instr(',' || :input_nos || ',', ',' || a.l_input_no || ',') > 0
 order by a.l_batch_no, a.l_input_no
