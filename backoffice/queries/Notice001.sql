-- The system notices: in force over the whole range (begin not after l_begin_date, end not
-- before l_end_date), addressed to everyone ("-1") or to l_operator_no among the comma
-- items, titles containing vc_title (always sent; empty: any title). A range or operator
-- not sent does not filter. A notice logged out (c_status '0') is not shown.
select l_serial_no, vc_title, c_allow_login, l_begin_date, l_begin_time, l_end_date, l_end_time, vc_content
  from tsysnotice
 where l_begin_date <= {l_begin_date:int|99999999}
   and l_end_date >= {l_end_date:int|0}
   and ({l_operator_no:int|-1} = -1 or trim(vc_operator_nos) = '-1'
        or instr(',' || replace(vc_operator_nos, ' ', ',') || ',', ',' || {l_operator_no:int|-1} || ',') > 0)
   and (coalesce(length(:vc_title), 0) = 0 or instr(vc_title, :vc_title) > 0)
   and c_status <> '0'
 order by l_serial_no
